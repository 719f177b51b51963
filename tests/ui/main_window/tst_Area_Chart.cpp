// The area-strength chart under the grid: what its series hold, staleness, the click on a bar,
// and the room the splitter gives it.
#include "Linear_curve.h"
#include "Window_fixture.h"

#include "reports/Area_Strength_Chart.h"
#include "ui/main_window/Area_chart_panel.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSplitter>

namespace {

// A window whose one curve is the linear one, so a test picks the strengths it wants by picking
// the readings. It extends the base fixture, which writes only placeholder curve files.
struct Chart_Fixture : Window_Fixture {
    // The empty list keeps the base from making the curve folder or a placeholder in it. The
    // window therefore starts without curves, and Fill_Curve_List has to run once the file is
    // written.
    Chart_Fixture() : Window_Fixture(QStringList{}) {
        std::filesystem::create_directories(Home / "curve");
        Write_Linear_Curve(Home / "curve" / "linear.CUR");
        Form->Fill_Curve_List();
        // Drops whatever was shown while there was no curve, so the tests can take an empty list
        // to mean an evaluation without complaints.
        Prompts.Shown.clear();
    }
    // Areas whose readings are all `readings[i]`: with the linear curve, strengths equal them.
    R_Component& Add(const std::vector<int>& readings, int grade = 2) {
        R_Component& c = Add_Component(static_cast<unsigned>(readings.size()));
        c.Curve_File = "linear.CUR";
        c.Strength_Grade = grade;
        for (std::size_t a = 0; a < readings.size(); ++a) {
            // With equal readings it does not matter which of them the evaluation leaves out or
            // averages: 36 throughout gives 36.
            for (auto& r : c.Area(static_cast<unsigned>(a)).Rebounds)
                r = static_cast<uint8_t>(readings[a]);
            c.Area(static_cast<unsigned>(a)).Depth_Index = 1;
        }
        return c;
    }
    Area_Strength_Chart* Chart() const { return Form->Area_Chart->Chart(); }
};

// The height of a horizontal line of two points, or -1 when the line is empty, has another number
// of points or slopes. No drawn strength is negative, so -1 cannot pass for a real level.
qreal Level(QLineSeries* line) {
    return line->count() == 2 && line->at(0).y() == line->at(1).y() ? line->at(0).y() : -1;
}

} // namespace

class Test_Area_Chart : public QObject {
    Q_OBJECT
private slots:
    void series_hold_the_areas_and_the_figures();
    void not_evaluated_and_stale();
    void clicking_a_bar_selects_its_row();
    void splitter_room_is_remembered();
    void batch_histogram_follows_the_batch_figures();
};

void Test_Area_Chart::series_hold_the_areas_and_the_figures() {
    Chart_Fixture f;
    // 8 is below what the chart draws, 66 above it.
    R_Component& c = f.Add({30, 8, 36, 66, 41});
    f.Form->Show_Project();
    f.Form->Caculate_ActExecute();
    QVERIFY2(f.Prompts.Shown.isEmpty(), qPrintable(f.Prompts.Shown.join('|')));
    Area_Strength_Chart* chart = f.Chart();
    QVERIFY(!chart->Is_Empty());
    QVERIFY(!chart->Is_Stale());
    QCOMPARE(chart->Strength_Set->count(), 5);
    // Drawn_Strength holds a value within 10 to 60: 30 stays, 8 becomes 10 and 66 becomes 60. The
    // two literal checks below pin those limits without going through the same function.
    for (int a = 0; a < 5; ++a)
        QCOMPARE(chart->Strength_Set->at(a), qreal(Drawn_Strength(c.Area(unsigned(a)).Strength_Corrected)));
    QCOMPARE(chart->Strength_Set->at(1), 10.0);
    QCOMPARE(chart->Strength_Set->at(3), 60.0);
    QCOMPARE(chart->Area_Axis->categories(), (QStringList{"1", "2", "3", "4", "5"}));
    // The x is the 0-based place of the bar, so the second area (8) is marked at 1 and the fourth
    // (66) at 3, each at the limit it was drawn at.
    QCOMPARE(chart->Limit_Marks->points(), (QList<QPointF>{{1, 10.0}, {3, 60.0}}));
    // An area below 10.0 leaves the mean uncomputed ("-.-"): no line; the minimum and the
    // estimate, below 10.0, lie on the lower limit.
    QCOMPARE(c.Strength_Avg, 0.0f);
    QCOMPARE(chart->Mean_Line->count(), 0);
    QCOMPARE(Level(chart->Min_Line), 10.0);
    QCOMPARE(Level(chart->E_Line), 10.0);
    // Strength_Grade is an index, not a strength: 2 gives a line at 30 here and 6 gives one at 50
    // below.
    QCOMPARE(Level(chart->Grade_Line), 30.0);
    // Another component shows its own areas.
    R_Component& c2 = f.Add({50, 52, 51}, 6);
    f.Form->Show_Project();
    f.Form->ui->Component_List->Select_Row(1);
    f.Form->Caculate_ActExecute();
    QCOMPARE(chart->Strength_Set->count(), 3);
    // Compared in tenths, as the evaluated strength is a float that need not be exactly 52.
    QCOMPARE(qRound(chart->Strength_Set->at(1) * 10), 520);
    QCOMPARE(Level(chart->Grade_Line), 50.0);
    QCOMPARE(Level(chart->Mean_Line), qreal(c2.Strength_Avg));
    QCOMPARE(Level(chart->Min_Line), qreal(c2.Strength_Min));
    QCOMPARE(Level(chart->E_Line), qreal(c2.Strength_E));
    // The mean of 50, 52 and 51 lies near 51 and the estimate below it, so lines given each
    // other's value would not pass above.
    QVERIFY(c2.Strength_Avg > 50.0f && c2.Strength_E < 51.0f);
    // The marks of the first component must not stay behind; 50 to 52 need none.
    QVERIFY(chart->Limit_Marks->points().isEmpty());
}

void Test_Area_Chart::not_evaluated_and_stale() {
    Chart_Fixture f;
    f.Add({30, 32, 34});
    f.Form->Show_Project();
    Area_Strength_Chart* chart = f.Chart();
    QVERIFY(chart->Is_Empty());
    QCOMPARE(chart->title(), Area_Strength_Chart::Not_Evaluated_Text);
    QCOMPARE(chart->Strength_Set->count(), 0);
    QCOMPARE(chart->Mean_Line->count(), 0);

    f.Form->Caculate_ActExecute();
    QVERIFY(!chart->Is_Stale());
    QCOMPARE(chart->title(), QString());
    // A finished edit of a reading greys the chart; its bars stay until the next evaluation.
    QLineEdit* editor = f.Edit_Cell(0, 1);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("40"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Retried, because the finished edit may reach the chart only after queued events have run.
    QTRY_VERIFY(chart->Is_Stale());
    QCOMPARE(chart->title(), TMain_Form::Stale_Tip);
    QCOMPARE(chart->Strength_Set->count(), 3);
    f.Form->Caculate_ActExecute();
    QVERIFY(!chart->Is_Stale());
    // No component at all: an empty chart.
    f.Prompts.Answers << Ui_Prompts::Answer::Yes;
    // The answer is queued before the trigger, as an empty queue answers No and the component
    // would stay.
    f.Form->ui->Remove_Component_Act->trigger();
    QVERIFY(chart->Is_Empty());
}

void Test_Area_Chart::clicking_a_bar_selects_its_row() {
    Chart_Fixture f;
    f.Add({30, 32, 45, 34});
    f.Form->Show_Project();
    f.Form->Caculate_ActExecute();
    QChartView* view = f.Form->Area_Chart->View();
    QVERIFY(QTest::qWaitForWindowExposed(f.Form));
    Area_Strength_Chart* chart = f.Chart();
    // Positions can be mapped only once the chart has been laid out; before that the plot area has
    // no useful size.
    QTRY_VERIFY(chart->plotArea().width() > 100);
    // Starts with 2 rather than 0, and each target differs from the one before, so a click that
    // does nothing is not taken for a hit on a row already current.
    for (int area : {2, 0, 3}) {
        // Height 20 lies inside every bar, the lowest being 30. The point goes from chart values
        // to the scene and then to the viewport's pixels.
        const QPointF at = chart->mapToPosition(QPointF(area, 20.0), chart->Bars);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(at));
        QTRY_COMPARE(f.Grid()->currentRow(), area);
    }
}

void Test_Area_Chart::splitter_room_is_remembered() {
    QList<int> given;
    {
        Chart_Fixture f;
        QSplitter* splitter = f.Form->Chart_Splitter;
        const int total = splitter->sizes().value(0) + splitter->sizes().value(1);
        // The two sizes add up to the old total, so the splitter has no reason to scale them.
        splitter->setSizes({total - 300, 300});
        // Read back instead of trusting the request, since the splitter may adjust it to the
        // panels' minimum sizes.
        given = splitter->sizes();
        f.Form->Save_Chart_Layout();
        // The next start in the same home folder.
        TMain_Form next;
        // The same window size as the first, because the splitter shares out the height it is
        // given and other totals would give other sizes.
        next.resize(f.Form->size());
        // Set early so that this window goes without a question about saving.
        next.Closing = true;
        next.show();
        QVERIFY(QTest::qWaitForWindowExposed(&next));
        QTRY_COMPARE(next.Chart_Splitter->sizes(), given);
    }
}

void Test_Area_Chart::batch_histogram_follows_the_batch_figures() {
    Chart_Fixture f;
    // Strengths 12, 17, 22, ... from two components; the second is evaluated on its own first.
    f.Add({12, 17, 22, 27});
    R_Component& second = f.Add({32, 37, 58, 63, 64});
    f.Form->Show_Project();
    f.Form->ui->Component_List->Select_Row(1);
    f.Form->Caculate_ActExecute();
    f.Form->ui->Component_List->Set_Check_State(0, Qt::Checked);
    f.Form->ui->Component_List->Set_Check_State(1, Qt::Checked);
    Area_Chart_Panel* panel = f.Form->Area_Chart;
    // Evaluating one component and ticking both is not enough; the histogram appears with the
    // batch button, which works as a switch and hides it again at the end.
    QVERIFY(!panel->Batch_Shown());
    f.Form->ui->Group_Caculate_Btn->click();
    QVERIFY2(panel->Batch_Shown(), qPrintable(f.Prompts.Shown.join('|')));
    Batch_Histogram_Chart* chart = panel->Batch_Chart();
    QVERIFY(panel->Batch_View()->isVisibleTo(panel));
    // One area per bin from 10~15 up, 58 in 55~60, and 63, 64 drawn in the last bin.
    const QList<qreal> counts{1, 1, 1, 1, 1, 1, 0, 0, 0, 3};
    QCOMPARE(chart->Count_Set->count(), Histogram_Bins);
    // Bins are 5 wide from 10: 12 falls in bin 0, 37 in bin 5, and 58 in bin 9, as 48 / 5 is 9.6.
    // With 63 and 64 held there too the last count is 3, and the nine areas are all accounted for.
    for (int i = 0; i < Histogram_Bins; ++i)
        QCOMPARE(chart->Count_Set->at(i), counts[i]);
    const double e = f.Form->ui->Group_Strength_E->text().toDouble();
    // The estimate is read from the window's label, which holds a rounded number, so the positions
    // are compared in tenths.
    QCOMPARE(qRound(chart->E_Line->at(0).x() * 10), qRound(Histogram_Position(float(e)) * 10));
    QCOMPARE(chart->Grade_Line->at(0).x(), Histogram_Position(30.0f));
    // Two components are ticked but one mark is drawn: that of the second, which was evaluated on
    // its own before the batch.
    QCOMPARE(chart->Estimate_Marks->count(), 1);
    QCOMPARE(chart->Estimate_Marks->at(0).x(), Histogram_Position(second.Strength_E));
    // An edit of a ticked component greys it; clearing the box clears it.
    f.Form->ui->Component_List->Select_Row(0);
    QLineEdit* editor = f.Edit_Cell(0, 1);
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("50"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_VERIFY(chart->Is_Stale());
    f.Form->ui->Group_Caculate_Btn->click();
    QVERIFY(!panel->Batch_Shown());
    QVERIFY(!panel->Batch_View()->isVisibleTo(panel));
}

QTEST_MAIN(Test_Area_Chart)
#include "tst_Area_Chart.moc"
