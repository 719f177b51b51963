// Start-up: from starting the process to the end of the first complete frame of its window, for the program's main
// window (started as main() starts it) and, in the same run, for a Qt hello-world window. Each
// start is a new process (this executable again, in its child role) under the offscreen platform
// unless QT_QPA_PLATFORM says otherwise; the child reports the moment its first frame was done on the
// system's steady clock, which the parent shares.

#include "Bench_child.h"
#include "Bench_project.h"

#include "config/Rebound_tester_config.h"
#include "curves/Builtin_tables.h"
#include "curves/Strength_curve2.h"
#include "ui/app/Application_windows.h"
#include "ui/app/Guarded_application.h"
#include "ui/main_window/Main_Form_Unit.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr const char* Child_Option = "--startup-child";

long long Now_Ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Reports the end of the first complete frame of `window` and ends the event loop. The first
// Paint of the window (or of a widget inside it) opens the repaint pass; a zero-time timer posted
// then runs once the whole pass, every child painted, has returned to the event loop.
class First_Frame : public QObject {
public:
    explicit First_Frame(QWidget* window) : Window(window) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!Seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == Window) {
            Seen = true;
            QTimer::singleShot(0, qApp, [] {
                std::printf("%lld\n", Now_Ns());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QWidget* Window;
    bool Seen = false;
};

// A child whose window never paints (a box opened in front of it) gives up instead of waiting.
void Give_Up_Later() {
    QTimer::singleShot(20000, [] { std::_Exit(3); });
}

int Hello_Child(int argc, char** argv) {
    QApplication app(argc, argv);
    Give_Up_Later();
    QLabel hello(QStringLiteral("Hello, world"));
    First_Frame frame(&hello);
    app.installEventFilter(&frame);
    hello.show();
    return QApplication::exec();
}

// As main() starts the program: the home folder is the current folder.
int Window_Child(int argc, char** argv) {
    std::error_code ec;
    Config().Set_App_Dir(fs::current_path(ec));
    Guarded_Application app(argc, argv);
    Give_Up_Later();
    QApplication::setApplicationName(QStringLiteral("QX580 数显回弹仪"));
    Application_Windows windows;
    // Quitting closes the windows: no question about saving.
    windows.Main_Form->Closing = true;
    First_Frame frame(windows.Main_Form.get());
    app.installEventFilter(&frame);
    windows.Main_Form->setGeometry(windows.Main_Form->screen()->availableGeometry());
    windows.Main_Form->showMaximized();
    return QApplication::exec();
}

// A home folder as scripts/run makes it: data/home and the bundled curve in curve/. Without the
// report templates a message box would open first.
const fs::path& Home() {
    static const fs::path home = [] {
        fs::path h = fs::temp_directory_path() / "qx580_bench_startup";
        fs::remove_all(h);
        fs::copy(fs::path(QX580_SOURCE_DIR) / "data" / "home", h, fs::copy_options::recursive);
        Bench::Write_Unified_Curve(h);
        return h;
    }();
    return home;
}

void BM_Start_To_First_Frame(benchmark::State& state) {
    const bool window = state.range(0) != 0;
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path out = fs::temp_directory_path() / "qx580_bench_startup_frame.txt";
    // The child starts in the home folder, as a user starts the program there.
    std::error_code ec;
    const fs::path here = fs::current_path(ec);
    fs::current_path(Home(), ec);
    for (auto _ : state) {
        const long long start = Now_Ns();
        Bench::Child_Run run =
            Bench::Run_Child({self.string(), Child_Option, window ? "window" : "hello"}, out);
        long long framed = 0;
        std::ifstream(out) >> framed;
        if (!run.Ok || framed <= start) {
            state.SkipWithError("no frame reported");
            break;
        }
        state.SetIterationTime(double(framed - start) * 1e-9);
    }
    fs::current_path(here, ec);
    state.SetLabel(window ? "main window" : "hello-world window");
}
BENCHMARK(BM_Start_To_First_Frame)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("main_window")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc >= 3 && std::strcmp(argv[1], Child_Option) == 0) {
        int child_argc = 1;
        return std::strcmp(argv[2], "window") == 0 ? Window_Child(child_argc, argv)
                                                   : Hello_Child(child_argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
