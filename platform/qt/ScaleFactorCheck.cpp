/*
 * Reads the two scale variables from the environment and ends the program if they ask for an
 * unusable size. ScaleFactorProblem does the judging on plain values, without touching the
 * environment, and returns the first problem as text. The global factor is checked first, because
 * each screen's factor is then checked both alone and multiplied by it.
 */
#include "ScaleFactorCheck.h"

#include "StandardStreams.h"

#include <QStringList>
#include <QtGlobal>

#include <cstdlib>

namespace {

constexpr const char* ScaleVariable = "QT_SCALE_FACTOR";
constexpr const char* ScreensVariable = "QT_SCREEN_SCALE_FACTORS";

bool Usable(double Factor) {
    // Also false for nan.
    return Factor >= LeastScaleFactor && Factor <= GreatestScaleFactor;
}

// A factor as Qt reads it (C locale, blanks around it ignored); none where
// the text is not a number.
std::optional<double> FactorOf(const QString& Text) {
    bool Number = false;
    const double Factor = Text.toDouble(&Number);
    // Text such as "nan" or "inf" does convert, so it passes here and is turned down by Usable.
    return Number ? std::optional(Factor) : std::nullopt;
}

std::string Quoted(const QString& Text) {
    // Built in place: "\"" + ... + "\"" makes GCC 12 (MinGW, -O3) warn of
    // an overlapping copy that cannot happen.
    std::string Out = Text.toStdString();
    Out.insert(Out.begin(), '"');
    Out += '"';
    return Out;
}

std::string Bounds() {
    return QStringLiteral("a number from %1 to %2")
        .arg(LeastScaleFactor)
        .arg(GreatestScaleFactor)
        .toStdString();
}

std::optional<QString> Environment(const char* Name) {
    if (!qEnvironmentVariableIsSet(Name))
        return std::nullopt;
    return qEnvironmentVariable(Name);
}

} // namespace

std::string ScaleFactorProblem(const std::optional<QString>& ScaleFactor,
                               const std::optional<QString>& ScreenFactors) {
    // With the variable unset this text is never shown: Global stays 1, so the product equals a
    // screen factor that has already passed.
    const std::string Scale = std::string(ScaleVariable) + "=" + Quoted(ScaleFactor.value_or(""));
    // Unset, or empty, which Qt takes for unset: a factor of 1.
    double Global = 1;
    if (ScaleFactor && !ScaleFactor->isEmpty()) {
        const std::optional<double> Factor = FactorOf(*ScaleFactor);
        if (!Factor || !Usable(*Factor))
            return Scale + " is not a scale factor to show a window with; give " + Bounds() +
                   ", or unset it";
        Global = *Factor;
    }
    if (!ScreenFactors)
        return {};
    const std::string Screens = std::string(ScreensVariable) + "=" + Quoted(*ScreenFactors);
    // An empty value gives no entries and so passes, as an unset one does.
    for (const QString& Entry : ScreenFactors->split(u';', Qt::SkipEmptyParts)) {
        // Without a "=" lastIndexOf gives -1, so mid(0) takes the whole entry; "NAME=1.5" leaves
        // "1.5".
        const std::optional<double> Factor = FactorOf(Entry.mid(Entry.lastIndexOf(u'=') + 1));
        if (!Factor || !Usable(*Factor))
            return Screens + ": " + Quoted(Entry) +
                   " is not a screen's scale factor to show a window with; give " + Bounds() +
                   " for each screen, in order (\"2;1.5\") or by name (\"NAME=2;NAME=1.5\"), or "
                   "unset it";
        // Two factors can each pass and still fail together: 8 and 4 make 32, above 16, and 0.5
        // with 0.25 makes 0.125, below 0.25.
        if (!Usable(Global * *Factor))
            return Scale + " with " + Screens + ": " + Quoted(Entry) + " scales the window by " +
                   QString::number(Global * *Factor).toStdString() +
                   "; give factors whose product is " + Bounds();
    }
    return {};
}

void RefuseUnusableScaleFactors(const std::string& Program) {
    const std::string Problem =
        ScaleFactorProblem(Environment(ScaleVariable), Environment(ScreensVariable));
    if (Problem.empty())
        return;
    ShowFailure(Program + ": " + Problem);
    // Does not return to the caller, and destructors of the callers' local objects do not run.
    std::exit(1);
}
