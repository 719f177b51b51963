#pragma once

#include "curves/Curve_monotony.h"
#include "ui_Modify_Strength_Curve_Form_Unit.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QString>

#include <string>

class QLabel;
class QMenu;
class Curve_Plot;
class S_Table;
class Strength_Curve2;
class TStrength_Curve_Config_Form;
class TStrength_Curve_Auto_Linear_Fill_Form;
class Curve_Grid_Delegate;

// The curve editor: shows one table of the curve being edited (owned by the configuration
// dialog), takes typed values and fills, and opens and saves curve files. The main window
// creates it once and shows it with exec().
class TModify_Strength_Curve_Form : public QDialog, public Ui::TModify_Strength_Curve_Form {
    Q_OBJECT
public:
    // Without a configuration dialog the editor makes its own, as its child.
    explicit TModify_Strength_Curve_Form(QWidget* parent = nullptr,
                                         TStrength_Curve_Config_Form* config = nullptr);

    void Create_Strength_Curve_ActExecute();
    void Open_Strength_Curve_ActExecute();
    void Save_Strength_Curve_ActExecute();
    void Save_As_Strength_Curve_ActExecute();
    void Config_Info_ActExecute();
    void Curve_Selected_CbSelect();
    // Grid column C and row R count the fixed row and column: table cell (r, c) is (c + 1, r + 1).
    void Curve_GridSelectCell(int C, int R);
    void Curve_GridSetEditText(int C, int R, const QString& text);
    void Fill_Row_ActExecute();
    void Fill_Cow_ActExecute();
    void Linear_Fill_Row_ActExecute();
    void Linear_Fill_Cow_ActExecute();
    void Import_Table_ActExecute();
    void Export_Table_ActExecute();

    // Draws the shown table into the grid; nothing while no table is shown.
    void Redraw();
    // The text of grid cell (C, R): row 0 holds the column labels, column 0 the row values.
    QString Cell_Text(int C, int R) const;
    // A chosen name with ".cur" appended unless its extension is exactly ".cur".
    static QString With_Cur_Extension(const QString& path);
    // The open cell editor, or null.
    QLineEdit* Cell_Editor() const { return Editor_C > 0 ? Editor.data() : nullptr; }

    Strength_Curve2& Curve() const;

    // True when the curve differs from what it was when opened, saved or shown.
    bool Is_Changed() const;
    // "曲线已修改，是否保存？" when changed: false when the user cancels or the save fails.
    bool Ask_Save();
    // Closing (the window's close button or Esc) asks first.
    void reject() override;
    void setVisible(bool visible) override;

    TStrength_Curve_Config_Form* Config_Form;
    TStrength_Curve_Auto_Linear_Fill_Form* Fill_Form;
    QMenu* Grid_Menu;
    QString File_Name;
    S_Table* Shown_Table = nullptr;
    int Cur_Row = 0;
    int Cur_Cow = 0;
    // The plot of the shown table and the cells that break its order (Curve_plot.*), drawn again
    // when the table is drawn and when an edit ends, not at each key.
    Curve_Plot* Plot = nullptr;
    QLabel* Fault_Lbl = nullptr;
    std::vector<Table_Cell> Faults;
    void Refresh_Plot();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool Save_Curve();
    void Mark_Clean();
    void Connect_Actions();
    void Setup_Grid();
    void Setup_Plot();
    void Build_Grid_Menu();
    void Enable_File_Commands();
    bool Inside(int row, int column) const;
    void Show_Cell(int row, int column);
    void Set_Cell_Text(int C, int R, const QString& text);
    void Advance(int C, int R);
    void Grid_Current_Changed(int row, int column);
    // Makes grid cell (row, column), kept inside the grid, the current cell, the stored one and the
    // one the status bar names, so the three always agree.
    void Select_Grid_Cell(int row, int column);
    void Grid_Editor_Opened(int row, int column, QLineEdit* editor);
    bool Write_Curve(const QString& path) const;

    Curve_Grid_Delegate* Delegate;
    QPointer<QLineEdit> Editor;
    int Editor_C = -1;
    int Editor_R = -1;
    bool Redrawing = false;
    bool Grid_Font_Set = false;
    std::string Clean_Bytes; // the curve file's bytes when last opened, saved or shown
};
