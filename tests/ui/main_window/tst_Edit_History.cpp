// The window's units that hold no widget, driven without the window: the freshness marks of
// results and of the batch, the edit history over a project, the component list model.
#include "model/Rebound_project.h"
#include "ui/main_window/Component_list_model.h"
#include "ui/main_window/Edit_history.h"
#include "ui/main_window/Result_freshness.h"

#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

namespace {

R_Component& Add(Rebound_Project& project, const char* name, uint8_t reading, bool ticked = false) {
    R_Component& c = *project.New_Component();
    c.Name = name;
    c.Add_Area();
    for (uint8_t& r : c.Area(0).Rebounds)
        r = reading;
    c.Set_Checked(ticked);
    return c;
}

// A project with the edit history over it, components put back as the window puts them back.
struct History_Fixture {
    History_Fixture()
        : History(Freshness,
                  {[this](int position, const Component_State& state) {
                       auto& slot = Project.Components[static_cast<std::size_t>(position)];
                       Freshness.Forget(*slot);
                       slot = Component_From_Bytes(state.Bytes);
                       Freshness.Bind(*slot, state.Mark);
                   },
                   [this](int first, int count, const std::vector<Component_State>& states, int) {
                       auto& list = Project.Components;
                       for (int i = first; i < first + count; ++i)
                           Freshness.Forget(*list[static_cast<std::size_t>(i)]);
                       list.erase(list.begin() + first, list.begin() + first + count);
                       for (std::size_t i = 0; i < states.size(); ++i) {
                           list.insert(list.begin() + first + static_cast<std::ptrdiff_t>(i),
                                       Component_From_Bytes(states[i].Bytes));
                           Freshness.Bind(*list[static_cast<std::size_t>(first) + i], states[i].Mark);
                       }
                   }},
                  nullptr) {}
    R_Component& At(int i) { return *Project.Get_Component(i); }
    // A reading typed into component `i`, noted as the window notes it.
    void Type(int i, uint8_t reading) {
        History.Take_Baseline(&At(i), i);
        At(i).Area(0).Rebounds[0] = reading;
        History.Note_Edit(At(i), i, QStringLiteral("输入回弹值"), -1);
    }
    void Tick(int i, bool ticked) {
        At(i).Set_Checked(ticked);
        Freshness.Batch_Touched(At(i));
    }
    Rebound_Project Project;
    Result_Freshness Freshness;
    Edit_History History;
};

} // namespace

class Test_Edit_History : public QObject {
    Q_OBJECT
private slots:
    void results_go_stale_and_come_back_with_undo();
    void batch_figures_follow_ticks_edits_and_removals();
    void list_steps_keep_only_what_they_change();
    void list_model_follows_the_project();
};

void Test_Edit_History::results_go_stale_and_come_back_with_undo() {
    History_Fixture f;
    Add(f.Project, "A", 30);
    Add(f.Project, "B", 40);
    // Met for the first time (loaded, imported): current.
    QVERIFY(!f.Freshness.Is_Stale(f.At(0)));
    f.Type(0, 35);
    QVERIFY(f.Freshness.Is_Stale(f.At(0)));
    QVERIFY(!f.Freshness.Is_Stale(f.At(1)));
    // A name is no input; nor is a tick.
    f.History.Take_Baseline(&f.At(1), 1);
    f.At(1).Name = "B2";
    f.History.Note_Edit(f.At(1), 1, QStringLiteral("修改构件名称"), 1);
    const Edit_History::Before before = f.History.Begin(f.At(1), 1);
    f.At(1).Set_Checked(true);
    f.History.Record(before, f.At(1), QStringLiteral("勾选构件"));
    QVERIFY(!f.Freshness.Is_Stale(f.At(1)));
    QCOMPARE(f.History.Stack()->count(), 3);
    // Undo puts the component back with its mark: the results match again; redo, they do not.
    f.History.Stack()->undo();
    f.History.Stack()->undo();
    f.History.Stack()->undo();
    QCOMPARE(int(f.At(0).Area(0).Rebounds[0]), 30);
    QVERIFY(!f.Freshness.Is_Stale(f.At(0)));
    f.History.Stack()->redo();
    QVERIFY(f.Freshness.Is_Stale(f.At(0)));
    f.Freshness.Evaluated(f.At(0));
    QVERIFY(!f.Freshness.Is_Stale(f.At(0)));
    // Typing the old value back is a new edit: the results came from other inputs.
    f.Type(0, 30);
    f.Type(0, 35);
    QVERIFY(f.Freshness.Is_Stale(f.At(0)));
    f.History.Stack()->undo();
    f.History.Stack()->undo();
    QVERIFY(!f.Freshness.Is_Stale(f.At(0)));
    // Two edits of one field merge into one step.
    f.History.Clear();
    f.History.Take_Baseline(&f.At(1), 1);
    for (const char* name : {"X", "XY"}) {
        f.At(1).Name = name;
        f.History.Note_Edit(f.At(1), 1, QStringLiteral("修改构件名称"), 1);
    }
    QCOMPARE(f.History.Stack()->count(), 1);
    f.History.Stack()->undo();
    QCOMPARE(f.At(1).Name.str(), std::string("B")); // its own step was undone above, then dropped
}

void Test_Edit_History::batch_figures_follow_ticks_edits_and_removals() {
    History_Fixture f;
    Add(f.Project, "A", 30, true);
    Add(f.Project, "B", 40, true);
    Add(f.Project, "C", 50);
    QVERIFY(!f.Freshness.Batch_Is_Stale()); // no batch shown
    f.Freshness.Batch_Ran(f.Project);
    QVERIFY(!f.Freshness.Batch_Is_Stale());
    struct Step {
        const char* name;
        std::function<void(History_Fixture&)> act;
        bool stale;
    };
    const Step steps[] = {
        {"an edit of an unticked one", [](History_Fixture& f) { f.Type(2, 44); }, false},
        {"a reading of a ticked one", [](History_Fixture& f) { f.Type(1, 44); }, true},
        {"undone", [](History_Fixture& f) { f.History.Stack()->undo(); }, false},
        {"unticked", [](History_Fixture& f) { f.Tick(0, false); }, true},
        {"ticked again", [](History_Fixture& f) { f.Tick(0, true); }, false},
        {"another ticked", [](History_Fixture& f) { f.Tick(2, true); }, true},
        {"and unticked", [](History_Fixture& f) { f.Tick(2, false); }, false},
        {"run again", [](History_Fixture& f) { f.Freshness.Batch_Ran(f.Project); }, false},
        {"the project shown again", [](History_Fixture& f) { f.Freshness.Keep_Only(f.Project); }, false},
        {"a ticked one removed",
         [](History_Fixture& f) {
             f.Freshness.Forget(f.At(1));
             f.Project.Remove_Component(1);
         },
         true},
        {"cleared", [](History_Fixture& f) { f.Freshness.Batch_Cleared(); }, false},
    };
    for (const Step& step : steps) {
        step.act(f);
        QVERIFY2(f.Freshness.Batch_Is_Stale() == step.stale, step.name);
    }
}

void Test_Edit_History::list_steps_keep_only_what_they_change() {
    History_Fixture f;
    for (const char* name : {"A", "B", "C", "D"})
        Add(f.Project, name, 30);
    f.Type(3, 35);
    auto names = [&f] {
        QStringList out;
        for (const auto& c : f.Project.Components)
            out << QString::fromStdString(c->Name.str());
        return out.join(' ');
    };
    // B removed, then E appended: each step holds its one component.
    Component_State b = f.History.State_Of(f.At(1));
    f.Freshness.Forget(f.At(1));
    f.Project.Remove_Component(1);
    f.History.Record_Removed(1, {b}, 1, 0, QStringLiteral("移除构件"));
    Add(f.Project, "E", 20);
    f.History.Record_Inserted(3, {f.History.State_Of(f.At(3))}, 0, 0, QStringLiteral("新增构件"));
    QCOMPARE(names(), QStringLiteral("A C D E"));
    f.History.Stack()->undo();
    f.History.Stack()->undo();
    QCOMPARE(names(), QStringLiteral("A B C D"));
    // D comes back stale as it was; B fresh.
    QVERIFY(f.Freshness.Is_Stale(f.At(3)));
    QVERIFY(!f.Freshness.Is_Stale(f.At(1)));
    f.History.Stack()->redo();
    f.History.Stack()->redo();
    QCOMPARE(names(), QStringLiteral("A C D E"));
    QVERIFY(f.Freshness.Is_Stale(f.At(2)));
}

void Test_Edit_History::list_model_follows_the_project() {
    Rebound_Project project;
    Component_List_Model model(project);
    Add(project, "A", 30, true);
    Add(project, "B", 30);
    model.Reset();
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("B"));
    QCOMPARE(model.Checked_Number(), 1);
    // Appended rows, a row removed from the middle and one put back: numbers follow.
    Add(project, "C", 30, true);
    model.Rows_Appended();
    QCOMPARE(model.Checked_Number(), 2);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.Remove_Rows(0, 1, [&] { project.Remove_Component(0); });
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.index(0, 0).data().toString(), QStringLiteral("1"));
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("B"));
    QCOMPARE(model.Checked_Number(), 1);
    QCOMPARE(changed.size(), 1); // the numbers of the rows below
    model.Insert_Rows(1, 1, [&] {
        auto c = std::make_unique<R_Component>();
        c->Name = "X";
        c->Set_Checked(true);
        project.Components.insert(project.Components.begin() + 1, std::move(c));
    });
    QCOMPARE(model.index(2, 0).data().toString(), QStringLiteral("3"));
    QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("X"));
    QCOMPARE(model.Checked_Number(), 2);
    // A tick asked for goes to the hook, which stores it; the count follows the stored tick.
    int asked = 0;
    model.Tick_Hook = [&](int row, bool checked) {
        ++asked;
        project.Get_Component(row)->Set_Checked(checked);
    };
    QVERIFY(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(asked, 1);
    QCOMPARE(model.index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QCOMPARE(model.Checked_Number(), 3);
    QVERIFY(!model.setData(model.index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
    // Rows the project no longer has show nothing until the model hears of it.
    project.Clear_Components();
    QCOMPARE(model.index(0, 1).data(), QVariant());
    model.Reset();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.Checked_Number(), 0);
}

QTEST_MAIN(Test_Edit_History)
#include "tst_Edit_History.moc"
