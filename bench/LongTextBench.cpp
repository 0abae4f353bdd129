// A very long pause text: the error box's details opened for it, and the
// window idling with it in the pause field. Runs on whatever Qt platform it
// is given (offscreen unless QT_QPA_PLATFORM says otherwise).

#include "ExtCtrls.h"
#include "Forms.h"
#include "SysUtils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

namespace {

// From the error to the box on the screen with its details open and shown,
// for a text of so many characters.
void BM_ErrorBoxDetails(benchmark::State& State) {
    const std::string Text(static_cast<std::size_t>(State.range(0)), '9');
    for (auto _ : State) {
        QElapsedTimer Clock;
        bool Shown = false;
        QTimer Poll;
        QObject::connect(&Poll, &QTimer::timeout, [&] {
            auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!Box || !Box->isVisible())
                return;
            Poll.stop();
            for (QPushButton* Button : Box->findChildren<QPushButton*>())
                if (Button->text().contains("Details"))
                    Button->click();
            // Lays out and paints the box with its details, as the screen
            // would show them.
            Box->grab();
            Shown = Box->findChild<QTextEdit*>() != nullptr;
            State.SetIterationTime(static_cast<double>(Clock.nsecsElapsed()) / 1e9);
            Box->button(QMessageBox::Ok)->click();
        });
        Poll.start(0);
        Clock.start();
        Application->CallHandler([&] { StrToInt(Text); });
        if (!Shown)
            State.SkipWithError("the box had no details");
    }
}
BENCHMARK(BM_ErrorBoxDetails)
    ->ArgName("characters")
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The processor time the window takes while nothing happens, as a share of
// the time that passes, with the focus in a field that holds so many
// characters.
void BM_IdleWithLongText(benchmark::State& State) {
    TForm Form;
    Form.resize(400, 300);
    auto* Edit = new TLabeledEdit(&Form);
    Edit->setGeometry(16, 24, 137, 21);
    Edit->setText(QString(static_cast<qsizetype>(State.range(0)), u'9'));
    Form.show();
    Form.activateWindow();
    if (!QTest::qWaitForWindowActive(&Form)) {
        State.SkipWithError("the window did not become active");
        return;
    }
    Edit->setFocus();
    QTest::qWait(500);
    double Share = 0;
    for (auto _ : State) {
        const std::clock_t Start = std::clock();
        QTest::qWait(2000);
        Share = static_cast<double>(std::clock() - Start) / CLOCKS_PER_SEC / 2.0;
    }
    State.counters["busy_share"] = Share;
}
BENCHMARK(BM_IdleWithLongText)
    ->ArgName("characters")
    ->Arg(1)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[]) {
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application->Initialize(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Application->Finalize();
    return 0;
}
