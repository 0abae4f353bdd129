#include "ErrorBoxLayout.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QStringList>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

#include <algorithm>

namespace {

// Longer than a box could show on a few lines on any screen: such a text is
// shortened without being measured, which for a megabyte would take seconds.
constexpr qsizetype LongText = 2000;
// The most of a text the box's details show: their text view lays out all
// of it, and a megabyte takes minutes there.
constexpr qsizetype MostDetails = 20000;

// The characters a label drops, acts on or does not show, but for the C0
// controls and DEL.
bool ShownByCodePoint(char16_t C) {
    return (C >= 0x80 && C <= 0x9F) || C == 0x061C || C == 0x200E || C == 0x200F ||
           (C >= 0x2028 && C <= 0x202E) || (C >= 0x2066 && C <= 0x2069);
}

// A text the box cannot show whole on the screen: one with a word wider than
// the room there is (a label does not break words), or too long to wrap into
// a few lines.
bool TooWideForBox(const QString& Text, const QFontMetrics& Metrics, int Room) {
    if (Text.size() > LongText || Metrics.horizontalAdvance(Text) > 4 * Room)
        return true;
    const QStringList Words = Text.split(u' ', Qt::SkipEmptyParts);
    return std::any_of(Words.begin(), Words.end(),
                       [&](const QString& Word) { return Metrics.horizontalAdvance(Word) > Room; });
}

// The first and the last characters of a text, Keep of them in all, with
// Mark between them where the rest is left out (a "%1" in it says how many
// characters); never splits a character made of two UTF-16 units.
QString Abridged(const QString& Text, qsizetype Keep, QString Mark) {
    if (Text.size() <= Keep)
        return Text;
    qsizetype Head = Keep * 3 / 4;
    qsizetype Tail = Keep - Head;
    if (Text.at(Head - 1).isHighSurrogate())
        --Head;
    if (Text.at(Text.size() - Tail).isLowSurrogate())
        --Tail;
    Mark.replace(QStringLiteral("%1"), QString::number(Text.size() - Head - Tail));
    return Text.left(Head) + Mark + Text.right(Tail);
}

// Lays out a text view's paragraphs left to right.
void LeftToRight(QTextDocument* Document) {
    if (!Document)
        return;
    QTextOption Option = Document->defaultTextOption();
    Option.setTextDirection(Qt::LeftToRight);
    Document->setDefaultTextOption(Option);
}

} // namespace

QString WithVisibleControls(const QString& Text) {
    QString Shown;
    Shown.reserve(Text.size());
    for (const QChar C : Text) {
        const char16_t Code = C.unicode();
        if (Code < 0x20 || Code == 0x7F) {
            Shown += u'^';
            Shown += QChar(Code ^ 0x40); // NUL is ^@, ESC ^[, DEL ^?
        } else if (ShownByCodePoint(Code)) {
            Shown += QStringLiteral("<U+%1>").arg(Code, 4, 16, QLatin1Char('0')).toUpper();
        } else {
            Shown += C;
        }
    }
    return Shown;
}

void SetErrorBoxText(QMessageBox& Box, const QString& Message, int Room) {
    const QString Text = WithVisibleControls(Message);
    // The text selectable, on every platform: the label then lays out its
    // text as a document, whose direction can be set.
    Box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    const QFontMetrics Metrics(Box.font());
    if (TooWideForBox(Text, Metrics, Room)) {
        Box.setText(Metrics.elidedText(Abridged(Text, LongText, QStringLiteral("\u2026")),
                                       Qt::ElideMiddle, Room));
        Box.setDetailedText(Abridged(
            Text, MostDetails, QStringLiteral("\n\n[... %1 characters left out here ...]\n\n")));
    } else {
        Box.setText(Text);
    }
    if (auto* Label = Box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        LeftToRight(Label->findChild<QTextDocument*>());
    if (auto* Details = Box.findChild<QTextEdit*>())
        LeftToRight(Details->document());
}
