#pragma once

#include <QDialog>

#include "reports/Report_Template_Files.h"

#include <filesystem>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Rebound_Tester_Config;

// Once, at the main window's first showing: lists the template folders, settles the configured
// names against them (the first file where the configured one is missing, empty where none is)
// and saves the configuration. Needs no dialog, so the settings dialog is made on first use.
Report_Template_Lists Settle_Report_Templates(Rebound_Tester_Config& config);

// "报表设置": the template of each report kind, chosen among the files of its folder, and which
// report the print commands produce. 取消, Esc or the window frame keep the configuration and show
// it again.
class TReport_Setting_Form : public QDialog {
    Q_OBJECT
public:
    explicit TReport_Setting_Form(Rebound_Tester_Config& config, QWidget* parent = nullptr);

    // Settles the templates (Settle_Report_Templates) and shows the outcome.
    void Initialise();
    // Shows the settled lists, with the configuration's choices selected.
    void Show_Settled(const Report_Template_Lists& lists);
    // "确   定": stores the choices, saves them and closes.
    void OK_BtnClick();
    void reject() override;

    QComboBox* Default_Print_Template_Cb = nullptr;
    QLineEdit* Page_Header_Txt = nullptr;
    QLineEdit* Page_Footer_Txt = nullptr;
    QComboBox* Area_Template_Cb = nullptr;
    QComboBox* Component_Template_Cb = nullptr;
    QPushButton* OK_Btn = nullptr;
    QPushButton* Cancel_Btn = nullptr;

private:
    static void Fill_Template_List(QComboBox* list, const std::vector<std::string>& names,
                                   const std::string& chosen);
    QWidget* Make_Print_Group();
    QWidget* Make_Template_Group();
    void Show_Choices();

    Rebound_Tester_Config& Cfg;
};
