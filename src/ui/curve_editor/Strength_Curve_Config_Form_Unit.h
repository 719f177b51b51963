#pragma once

#include "curves/Strength_curve2.h"
#include "ui_Strength_Curve_Config_Form_Unit.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

// Sets the name and the table ranges of the curve being edited, and installs the built-in
// tables where their "默认值" box is ticked. Owns that curve for the whole run.
class TStrength_Curve_Config_Form : public QDialog, public Ui::TStrength_Curve_Config_Form {
    Q_OBJECT
public:
    explicit TStrength_Curve_Config_Form(QWidget* parent = nullptr);

    // Fills the fields from the curve; the check boxes are left as they are.
    void Show_Settings();
    // Default layouts, all values 0.0 and the default name, then the fields.
    void Prepare_New_Curve();
    // Shows the dialog modally; true when it ended with a successful "确定".
    bool Execute();

    void Ok_ButtonClick();
    void Cancel_ButtonClick();
    void Angle_Default_ChkboxClick();
    void Side_Default_ChkboxClick();
    void Pump_Default_ChkboxClick();
    void Strength_Default_ChkboxClick();

    Strength_Curve2 Curve;
    bool Confirmed = false;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Group {
        QLineEdit* Min;
        QLineEdit* Max;
        QLineEdit* Interval;
        QLineEdit* Columns; // null for the tables of fixed width
        QCheckBox* Default;
        const char* Default_Texts[4];
    };
    void Default_Click(const Group& group);
    static void Show_Range(const Group& group, const S_Table& table);
    bool Rebuild_Angle();
    bool Rebuild_Side();
    bool Rebuild_Pump();
    bool Rebuild_Strength();

    Group Angle_Group_Fields;
    Group Side_Group_Fields;
    Group Pump_Group_Fields;
    Group Strength_Group_Fields;
};
