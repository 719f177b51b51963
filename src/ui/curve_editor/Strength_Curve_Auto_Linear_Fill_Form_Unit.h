#pragma once

#include "ui_Strength_Curve_Auto_Linear_Fill_Form_Unit.h"

#include <QDialog>

// Asks for the positions, start value and interval of a linear fill; keeps the last confirmed
// values for the next showing. There is no cancel button: the close box means "not confirmed".
class TStrength_Curve_Auto_Linear_Fill_Form : public QDialog,
                                              public Ui::TStrength_Curve_Auto_Linear_Fill_Form {
    Q_OBJECT
public:
    explicit TStrength_Curve_Auto_Linear_Fill_Form(QWidget* parent = nullptr);

    // Shows the kept values modally; true when the dialog was confirmed.
    bool Execute();
    void Ok_ButtonClick();

    int Start_Pos = 1;
    int End_Pos = 1;
    float Start_Value = 0.0f;
    float Interval = 0.0f;
    bool Confirmed = false;

private:
    void Show_Values();
};
