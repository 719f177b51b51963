// The main window's two hot paths: showing a large project and one reading keystroke.
#include "config/Rebound_tester_config.h"
#include "ui/app/Application_windows.h"
#include "ui/main_window/Areas_grid_delegate.h"
#include "ui/main_window/Main_Form_Unit.h"
#include "prompts/Ui_Prompts.h"
#include "util/Gbk_codec.h"

#include <QApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

// Answers every box silently, so nothing blocks.
class Silent_Prompts : public Ui_Prompts {
public:
    void Message(const QString&) override {}
    Answer Question(const QString&, const QString&, bool) override { return Answer::No; }
    QStringList Open_File_Names(const QString&, const QString&, bool) override { return {}; }
    QString Save_File_Name(const QString&, const QString&, const QString&) override { return {}; }
    void Error_Box(const QString&) override {}
};

struct Bench_Window {
    Bench_Window() {
        Ui_Prompts::Install(&Prompts);
        Home = std::filesystem::temp_directory_path() / "qx580_bench_ui";
        std::filesystem::create_directories(Home / "curve");
        std::ofstream(Home / "curve" / std::filesystem::path(u8"统一2011.CUR")) << "x";
        Config().Set_App_Dir(Home);
        Windows = std::make_unique<Application_Windows>();
        Form = Windows->Main_Form.get();
        Form->resize(1400, 900);
        Form->show();
        QCoreApplication::processEvents();
    }
    ~Bench_Window() {
        Form->Closing = true;
        Windows.reset();
        Ui_Prompts::Install(nullptr);
    }
    void Fill(int components, unsigned areas) {
        for (int i = 0; i < components; ++i) {
            R_Component* c = Form->Project().New_Component();
            c->Name = "KZ-" + std::to_string(i + 1);
            c->Curve_File = Gbk("统一2011.CUR");
            while (c->Get_Areas_Number() < areas)
                c->Add_Area();
        }
    }
    Silent_Prompts Prompts;
    std::filesystem::path Home;
    std::unique_ptr<Application_Windows> Windows;
    TMain_Form* Form = nullptr;
};

void BM_Show_Project_5000(benchmark::State& state) {
    Bench_Window w;
    w.Fill(5000, 10);
    for (auto _ : state) {
        w.Form->Show_Project();
        benchmark::DoNotOptimize(w.Form->ui->Component_List->topLevelItemCount());
    }
    state.counters["components"] = 5000;
}
BENCHMARK(BM_Show_Project_5000)->Unit(benchmark::kMillisecond);

// The keystroke that completes a reading: stored, the cursor moved on, the next editor opened.
void BM_Reading_Keystroke(benchmark::State& state) {
    Bench_Window w;
    w.Fill(1, 50);
    w.Form->Show_Project();
    QTableWidget* grid = w.Form->ui->Areas_Grid;
    auto restart = [&] {
        grid->setCurrentCell(0, 1);
        grid->editItem(grid->item(0, 1));
        QCoreApplication::processEvents();
    };
    restart();
    int typed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (++typed % 700 == 0)
            restart(); // before the last row is reached
        QTest::keyClick(w.Form->Grid_Delegate->Editor(), Qt::Key_4);
        state.ResumeTiming();
        QTest::keyClick(w.Form->Grid_Delegate->Editor(), Qt::Key_7);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Reading_Keystroke)->Unit(benchmark::kMicrosecond);

// The same keystroke in a plain edit of the same window: what the platform and the event loop
// cost on their own, to read the figure above against.
void BM_Plain_Edit_Keystroke(benchmark::State& state) {
    Bench_Window w;
    w.Fill(1, 50);
    w.Form->Show_Project();
    QLineEdit* edit = w.Form->ui->Bak_Info;
    for (auto _ : state) {
        state.PauseTiming();
        edit->clear();
        state.ResumeTiming();
        QTest::keyClick(edit, Qt::Key_7);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Plain_Edit_Keystroke)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
