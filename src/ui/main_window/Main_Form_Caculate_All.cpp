// 计算全部构件: every component evaluated as 计算构件 evaluates one, the messages gathered into one
// summary at the end.
#include "ui/main_window/Main_Form_Unit.h"

#include "config/Rebound_tester_config.h"
#include "evaluation/Caculate2.h"
#include "evaluation/Component_evaluation.h"
#include "prompts/Gbk_qt.h"
#include "prompts/Ui_Prompts.h"
#include "ui/main_window/Caculate_all_progress.h"
#include "ui_Main_Form_Unit.h"

namespace {

// More lines than this would make a box taller than the screen: the rest are counted.
constexpr int Summary_Lines = 20;

QString Component_Label(const R_Component& component, int position) {
    return component.Name.empty() ? QString::number(position + 1) : Qt_From_Gbk(component.Name.str());
}

} // namespace

void TMain_Form::Caculate_All_ActExecute() {
    const int total = Project_->Components_Number();
    if (total == 0) {
        Ui_Prompts::Get().Message(QStringLiteral("没有要计算的构件！"));
        return;
    }
    Close_Cell_Editor();
    std::unique_ptr<Caculate_All_Progress> progress = Caculate_All_Progress::Open(total, this);
    // Each curve is read once for the run, as the tool reads it.
    Curve_Cache curves(Config().Curve_Dir());
    QStringList messages;
    int done = 0, evaluated = 0;
    bool cancelled = false;
    for (; done < total; ++done) {
        if (!progress->Advance(done)) {
            cancelled = true;
            break;
        }
        R_Component& component = *Project_->Get_Component(done);
        if (auto message = Evaluate_Component(component, curves, Engine())) {
            messages << QStringLiteral("构件[%1]：%2").arg(Component_Label(component, done), Qt_From_Gbk(*message));
            continue;
        }
        Mark_Evaluated(component);
        ++evaluated;
    }
    if (!cancelled)
        progress->Advance(done);
    progress.reset();
    // As after 计算构件: the steps before would bring back results the run replaced.
    if (evaluated > 0)
        Forget_History();
    Select_Component(Cur_Component_Position());

    QStringList lines;
    if (cancelled)
        lines << QStringLiteral("计算已取消：已计算 %1 个构件，共 %2 个").arg(done).arg(total);
    lines << messages.mid(0, Summary_Lines);
    if (messages.size() > Summary_Lines)
        lines << QStringLiteral("……另有 %1 个构件未计算").arg(messages.size() - Summary_Lines);
    if (!lines.isEmpty())
        Ui_Prompts::Get().Message(lines.join('\n'));
}
