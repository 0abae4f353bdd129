// A program whose toolkit teardown never ends: an object owned by Qt's
// application object blocks for good as it is destroyed. On Wayland the
// program must still end, with status 0, soon after it was asked to; status
// 3 means the teardown was not reached. (hung_teardown_test.sh runs it.)

#include "Forms.h"

#include <QApplication>
#include <QTimer>

#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace {

class THangsWhenDestroyed : public QObject {
public:
    using QObject::QObject;
    ~THangsWhenDestroyed() override {
        std::fputs("the teardown hangs now\n", stderr);
        std::mutex Mutex;
        std::condition_variable Never;
        std::unique_lock Lock(Mutex);
        Never.wait(Lock, [] { return false; });
    }
};

} // namespace

int main(int argc, char* argv[]) {
    Application->Initialize(argc, argv);
    new THangsWhenDestroyed(qApp);
    TForm* Form = nullptr;
    Application->CreateForm(Form);
    QTimer::singleShot(0, [] { Application->Terminate(); });
    Application->Run();
    return 3;
}
