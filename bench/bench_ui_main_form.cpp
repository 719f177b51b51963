// The main window at the sizes laboratories reach (1,000 to 50,000 components of 10 areas), with
// the batch box ticked and not: a reading and a panel keystroke beside a plain line edit's, F9 on
// one component, undo and redo of one reading, opening a project beside Load of the same file,
// and 计算全部构件 beside qx580-tool evaluate of the same project.
#include "Bench_child.h"
#include "Bench_project.h"

#include "config/Rebound_tester_config.h"
#include "ui/app/Application_windows.h"
#include "ui/main_window/Areas_grid_delegate.h"
#include "ui/main_window/Main_Form_Unit.h"
#include "prompts/Ui_Prompts.h"
#include "util/Gbk_codec.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <random>

namespace fs = std::filesystem;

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

constexpr unsigned Areas = 10;

const fs::path& Home() {
    static const fs::path home = [] {
        fs::path h = Bench::Folder() / "ui_home";
        Bench::Write_Unified_Curve(h);
        return h;
    }();
    return home;
}

void Fill(Rebound_Project& project, int components) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> reading(20, 50);
    const std::string curve = Gbk("统一2011.CUR");
    for (int i = 0; i < components; ++i) {
        R_Component& c = *project.New_Component();
        c.Name = "KZ-" + std::to_string(i + 1);
        c.Curve_File = curve;
        while (c.Get_Areas_Number() < Areas)
            c.Add_Area();
        for (unsigned a = 0; a < Areas; ++a) {
            for (uint8_t& r : c.Area(a).Rebounds)
                r = static_cast<uint8_t>(reading(random));
            c.Area(a).Depth_Index = 3;
        }
    }
}

// The project file of `components` components, made once per size before any clock starts.
const fs::path& Project_File(int components) {
    static std::map<int, fs::path> files;
    auto [it, made] = files.try_emplace(components);
    if (made) {
        it->second = Bench::Folder() / ("ui_" + std::to_string(components) + ".prj");
        Rebound_Project project;
        Fill(project, components);
        project.Save(it->second);
    }
    return it->second;
}

struct Bench_Window {
    Bench_Window(int components, bool ticked) : Components(components), Ticked(ticked) {
        Ui_Prompts::Install(&Prompts);
        Config().Set_App_Dir(Home());
        Windows = std::make_unique<Application_Windows>();
        Form = Windows->Main_Form.get();
        Form->resize(1400, 900);
        Form->show();
        Plain = new QLineEdit(Form->ui->Component_Panel);
        Plain->show();
        QCoreApplication::processEvents();
        Fill(Form->Project(), components);
        for (auto& c : Form->Project().Components)
            c->Set_Checked(ticked);
        Form->Show_Project();
        if (ticked)
            Form->ui->Group_Caculate_Btn->click();
        Select(components / 2);
    }
    ~Bench_Window() {
        Form->Closing = true;
        Windows.reset();
        Ui_Prompts::Install(nullptr);
    }
    void Select(int row) {
        QTreeView* list = Form->ui->Component_List;
        list->setCurrentIndex(list->model()->index(row, 0));
        QCoreApplication::processEvents();
    }
    // Empties the window, then (with a file) opens it and lets the window settle.
    void Empty() {
        Form->Project().Clear_Components();
        Form->Show_Project();
        QCoreApplication::processEvents();
    }
    void Open(const QString& file) {
        Empty();
        Form->Open_Project_File(file);
        QCoreApplication::processEvents();
    }
    // Opens the cell editor on the first reading of the shown component.
    void Restart_Readings() {
        QTableWidget* grid = Form->ui->Areas_Grid;
        grid->setCurrentCell(0, 1);
        grid->editItem(grid->item(0, 1));
        QCoreApplication::processEvents();
    }
    int Components;
    bool Ticked;
    Silent_Prompts Prompts;
    std::unique_ptr<Application_Windows> Windows;
    TMain_Form* Form = nullptr;
    QLineEdit* Plain = nullptr; // connected to nothing: the floor of a keystroke
};

// One window at a time, kept while the benchmarks ask for the same size (a 50,000-component
// window takes seconds to fill and holds a few hundred MiB).
Bench_Window& Window(int components, bool ticked) {
    static std::unique_ptr<Bench_Window> window;
    if (!window || window->Components != components || window->Ticked != ticked) {
        window.reset();
        window = std::make_unique<Bench_Window>(components, ticked);
    }
    return *window;
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"components", "ticked"});
    for (int components : {1000, 10000, 50000})
        for (int ticked : {0, 1})
            b->Args({components, ticked});
}

void Flat_Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"components"});
    for (int components : {1000, 10000, 50000})
        b->Args({components});
}

// The keystroke that completes a reading: stored, the cursor moved on, the next editor opened.
void BM_Reading_Keystroke(benchmark::State& state) {
    Bench_Window& w = Window(int(state.range(0)), state.range(1) != 0);
    w.Restart_Readings();
    int typed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (++typed % (Areas * 16 - 2) == 0)
            w.Restart_Readings(); // before the last reading of the last area
        QTest::keyClick(w.Form->Grid_Delegate->Editor(), Qt::Key_4);
        state.ResumeTiming();
        QTest::keyClick(w.Form->Grid_Delegate->Editor(), Qt::Key_7);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Reading_Keystroke)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// A keystroke in the component's name: stored, the list row renamed, the undo step merged.
void BM_Panel_Keystroke(benchmark::State& state) {
    Bench_Window& w = Window(int(state.range(0)), state.range(1) != 0);
    QLineEdit* name = w.Form->ui->Component_Name;
    name->setFocus();
    for (auto _ : state) {
        state.PauseTiming();
        name->clear();
        state.ResumeTiming();
        QTest::keyClick(name, Qt::Key_7);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Panel_Keystroke)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// The same keystroke in a line edit of the same window that nothing listens to.
void BM_Plain_Edit_Keystroke(benchmark::State& state) {
    Bench_Window& w = Window(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        w.Plain->clear();
        state.ResumeTiming();
        QTest::keyClick(w.Plain, Qt::Key_7);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Plain_Edit_Keystroke)->Apply(Sizes)->Unit(benchmark::kMicrosecond);

// F9 on the shown component, until the window has settled.
void BM_Calculate_One(benchmark::State& state) {
    Bench_Window& w = Window(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        w.Form->ui->Caculate_Act->trigger();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_Calculate_One)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// Undo and redo of one reading typed into the shown component; `time_undo` says which of the two
// the clock sees.
void Undo_Redo(benchmark::State& state, bool time_undo) {
    Bench_Window& w = Window(int(state.range(0)), state.range(1) != 0);
    w.Restart_Readings();
    QTest::keyClicks(w.Form->Grid_Delegate->Editor(), QStringLiteral("35"));
    QCoreApplication::processEvents();
    auto step = [](QAction* action) {
        action->trigger();
        QCoreApplication::processEvents();
    };
    for (auto _ : state) {
        if (time_undo) {
            step(w.Form->Undo_Act);
            state.PauseTiming();
            step(w.Form->Redo_Act);
            state.ResumeTiming();
        } else {
            state.PauseTiming();
            step(w.Form->Undo_Act);
            state.ResumeTiming();
            step(w.Form->Redo_Act);
        }
    }
}
void BM_Undo_Reading(benchmark::State& state) {
    Undo_Redo(state, true);
}
void BM_Redo_Reading(benchmark::State& state) {
    Undo_Redo(state, false);
}
BENCHMARK(BM_Undo_Reading)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redo_Reading)->Apply(Sizes)->Unit(benchmark::kMillisecond);

// Opening a project into an empty window until its list is painted (the window's other dirty
// parts, the panel and the grid of the first component, are painted with it).
void BM_Open_Project(benchmark::State& state) {
    const int components = int(state.range(0));
    const QString file = QString::fromStdU16String(Project_File(components).u16string());
    Bench_Window& w = Window(1, false);
    for (auto _ : state) {
        state.PauseTiming();
        w.Empty();
        state.ResumeTiming();
        w.Form->Open_Project_File(file);
        w.Form->ui->Component_List->viewport()->repaint();
    }
    w.Empty(); // the clock has stopped after the loop
}
BENCHMARK(BM_Open_Project)->Apply(Flat_Sizes)->Unit(benchmark::kMillisecond);

// The window as an open leaves it, painted whole again: the part of opening that no list or file
// work can take away (the list's rows, the panel, the grid drawn).
void BM_Paint_Window(benchmark::State& state) {
    const QString file = QString::fromStdU16String(Project_File(int(state.range(0))).u16string());
    Bench_Window& w = Window(1, false);
    w.Open(file);
    for (auto _ : state)
        w.Form->repaint();
    w.Empty();
}
BENCHMARK(BM_Paint_Window)->Apply(Flat_Sizes)->Unit(benchmark::kMillisecond);


// The two parts of BM_Open_Project, each timed alone: the open without its paint (the file read,
// the list model reset, the first component shown), and the paint that ends it (what the open
// left dirty: the list's visible rows, the panel, the grid). They show where an open's time goes.
void Open_Part(benchmark::State& state, bool time_paint) {
    const QString file = QString::fromStdU16String(Project_File(int(state.range(0))).u16string());
    Bench_Window& w = Window(1, false);
    QWidget* list = w.Form->ui->Component_List->viewport();
    for (auto _ : state) {
        state.PauseTiming();
        w.Empty();
        if (time_paint) {
            w.Form->Open_Project_File(file);
            state.ResumeTiming();
            list->repaint();
        } else {
            state.ResumeTiming();
            w.Form->Open_Project_File(file);
            state.PauseTiming();
            list->repaint();
            state.ResumeTiming();
        }
    }
    w.Empty();
}
void BM_Open_Unpainted(benchmark::State& state) {
    Open_Part(state, false);
}
void BM_Open_Paint(benchmark::State& state) {
    Open_Part(state, true);
}
BENCHMARK(BM_Open_Unpainted)->Apply(Flat_Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open_Paint)->Apply(Flat_Sizes)->Unit(benchmark::kMillisecond);

// Load of the same file into a fresh project; freeing it is outside the clock.
void BM_Load(benchmark::State& state) {
    const fs::path& file = Project_File(int(state.range(0)));
    for (auto _ : state) {
        auto project = std::make_unique<Rebound_Project>();
        benchmark::DoNotOptimize(project->Load(file));
        state.PauseTiming();
        project.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load)->Apply(Flat_Sizes)->Unit(benchmark::kMillisecond);

// 计算全部构件 on the opened project: every component evaluated, the window settled.
void BM_Caculate_All(benchmark::State& state) {
    const QString file = QString::fromStdU16String(Project_File(int(state.range(0))).u16string());
    Bench_Window& w = Window(1, false);
    for (auto _ : state) {
        state.PauseTiming();
        w.Open(file);
        state.ResumeTiming();
        w.Form->ui->Caculate_All_Act->trigger();
        QCoreApplication::processEvents();
    }
    w.Empty();
}
BENCHMARK(BM_Caculate_All)->Arg(10000)->ArgName("components")->Unit(benchmark::kMillisecond)->Iterations(5);

// qx580-tool evaluate of the same file, the whole process, its JSON to /dev/null.
void BM_Tool_Evaluate(benchmark::State& state) {
    const std::string file = Project_File(int(state.range(0))).string();
    for (auto _ : state) {
        Bench::Child_Run run =
            Bench::Run_Child({QX580_TOOL_PATH, "--home", Home().string(), "evaluate", file}, "/dev/null");
        if (!run.Ok)
            state.SkipWithError("evaluate failed");
        state.SetIterationTime(run.Seconds);
    }
}
BENCHMARK(BM_Tool_Evaluate)->Arg(10000)->ArgName("components")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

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
