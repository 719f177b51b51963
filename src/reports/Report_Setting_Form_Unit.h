#pragma once

#include <QDialog>

#include <filesystem>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Rebound_Tester_Config;

// "报表设置": the template of each report kind, chosen among the files of its folder, and which
// report the print commands produce. Closing by the window frame keeps the configuration.
class TReport_Setting_Form : public QDialog {
    Q_OBJECT
public:
    explicit TReport_Setting_Form(Rebound_Tester_Config& config, QWidget* parent = nullptr);

    // Once, at the main window's first showing: lists the template folders, settles the
    // configured names against them and saves the configuration.
    void Initialise();
    // "确   定": stores the choices, saves them and closes.
    void OK_BtnClick();

    QComboBox* Default_Print_Template_Cb = nullptr;
    QLineEdit* Page_Header_Txt = nullptr;
    QLineEdit* Page_Footer_Txt = nullptr;
    QComboBox* Area_Template_Cb = nullptr;
    QComboBox* Component_Template_Cb = nullptr;
    QPushButton* OK_Btn = nullptr;

private:
    void Fill_Template_List(QComboBox* list, const std::filesystem::path& folder,
                            const std::string& configured);
    QWidget* Make_Print_Group();
    QWidget* Make_Template_Group();

    Rebound_Tester_Config& Cfg;
};
