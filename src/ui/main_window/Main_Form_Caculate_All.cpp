// 计算全部构件: every component evaluated as 计算构件 evaluates one, the messages gathered into one
// summary at the end.
#include "ui/main_window/Main_Form_Unit.h"

#include "config/Rebound_tester_config.h"
#include "evaluation/Caculate2.h"
#include "evaluation/Component_evaluation.h"
#include "prompts/Gbk_qt.h"
#include "prompts/Ui_Prompts.h"
#include "ui/main_window/Caculate_all_progress.h"
#include "ui/main_window/Edit_history.h"
#include "ui_Main_Form_Unit.h"

#include <QUndoStack>

namespace {

// More lines than this would make a box taller than the screen: the rest are counted.
constexpr int Summary_Lines = 20;

QString Component_Label(const R_Component& component, int position) {
    return component.Name.empty() ? QString::number(position + 1) : Qt_From_Gbk(component.Name.str());
}

} // namespace

TMain_Form::Evaluation_Run TMain_Form::Evaluate_Components(const std::vector<int>& positions,
                                                           const QString& text) {
    Evaluation_Run run;
    std::vector<Edit_History::Before> changed;
    if (positions.empty())
        return run;
    Close_Cell_Editor();
    std::unique_ptr<Caculate_All_Progress> progress =
        Caculate_All_Progress::Open(static_cast<int>(positions.size()), this);
    // Each curve is read once for the run, as the tool reads it.
    Curve_Cache curves(Config().Curve_Dir());
    for (const int total = static_cast<int>(positions.size()); run.Done < total; ++run.Done) {
        if (!progress->Advance(run.Done)) {
            run.Cancelled = true;
            break;
        }
        const int position = positions[static_cast<std::size_t>(run.Done)];
        R_Component& component = *Project_->Get_Component(position);
        Edit_History::Before before = History->Begin(component, position);
        if (auto message = Evaluate_Component(component, curves, Engine())) {
            run.Messages << QStringLiteral("构件[%1]：%2").arg(Component_Label(component, position),
                                                            Qt_From_Gbk(*message));
            continue;
        }
        // The list shows nothing an evaluation changes: its rows stay as they are.
        Mark_Evaluated(component);
        ++run.Evaluated;
        if (Component_Bytes(component) != before.State.Bytes)
            changed.push_back(std::move(before));
    }
    if (!run.Cancelled)
        progress->Advance(run.Done);
    progress.reset();
    // The whole run is one undoable step: each component it changed, before and after.
    if (!changed.empty()) {
        Undo_Stack->beginMacro(text);
        for (const Edit_History::Before& b : changed)
            History->Record(b, *Project_->Get_Component(b.Position), text, true);
        Undo_Stack->endMacro();
    }
    if (run.Evaluated > 0)
        Select_Component(Cur_Component_Position());
    return run;
}

void TMain_Form::Show_Evaluation_Summary(const Evaluation_Run& run, int total) {
    QStringList lines;
    if (run.Cancelled)
        lines << QStringLiteral("计算已取消：已计算 %1 个构件，共 %2 个").arg(run.Done).arg(total);
    lines << run.Messages.mid(0, Summary_Lines);
    if (run.Messages.size() > Summary_Lines)
        lines << QStringLiteral("……另有 %1 个构件未计算").arg(run.Messages.size() - Summary_Lines);
    if (!lines.isEmpty())
        Ui_Prompts::Get().Message(lines.join('\n'));
}

void TMain_Form::Caculate_All_ActExecute() {
    const int total = Project_->Components_Number();
    if (total == 0) {
        Ui_Prompts::Get().Message(QStringLiteral("没有要计算的构件！"));
        return;
    }
    std::vector<int> all(static_cast<std::size_t>(total));
    for (int i = 0; i < total; ++i)
        all[static_cast<std::size_t>(i)] = i;
    Show_Evaluation_Summary(Evaluate_Components(all, QStringLiteral("计算全部构件")), total);
}
