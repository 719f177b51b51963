#pragma once

#include "curves/Strength_curve2.h"
#include "evaluation/Batch_evaluation.h"
#include "export/Project_workbook.h"
#include "model/Rebound_project.h"

#include <QMainWindow>
#include <QPersistentModelIndex>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QComboBox;
class QSplitter;
class Area_Chart_Panel;
class QDateEdit;
class QLabel;
class QLineEdit;
class Areas_Grid_Delegate;
class Component_List_Model;
class Edit_History;
class Recent_Projects_Menu;
class Recovery_Copy;
class Result_Freshness;
class TProject_Info_Form;
class TAbout_Form;
class TPermission_Setting_Form;
class QUndoStack;
class QMenu;
class Window_Undo_Keys;
struct Component_State;

// The generated form, public so the window tests reach its controls.
#include "ui_Main_Form_Unit.h"

// The figures of one batch run, as the status strip shows them.
struct Batch_Figures {
    bool Ran = false;            // false: stopped with `Message` (or by the user), figures untouched
    std::string Message;         // GBK, shown when not empty
    std::filesystem::path Missing_Curve; // the curve file that stopped the batch, named as the system spells it
    std::string Avg, Sd, Min, E; // every field is written, a one-area batch's mean too
    int Grade = 0;
    std::vector<std::string> Warnings;        // the batch checks' texts (GBK); never block
    std::optional<Batch_Report_Texts> Report; // what the component report carries
    std::size_t Areas = 0;      // areas the batch took
    std::size_t Components = 0; // ticked components that brought areas
    std::vector<std::string> Curve_Files; // GBK, each curve the batch used, in project order
    Core_Correction::Texts Cores;         // the correction by the ticked components' cores, nudged
    std::vector<float> Area_Strengths;      // the pooled areas' strengths, for the histogram
    std::vector<float> Component_Estimates; // the ticked components' own estimates
    float E_Value = 0, Avg_Value = 0;      // the batch's 推定值 and mean as numbers
};

// The main window: one project for the whole run, shown in the component panel, the component
// list and the area grid; every command of the program starts here.
class TMain_Form : public QMainWindow {
    Q_OBJECT
public:
    explicit TMain_Form(QWidget* parent = nullptr);
    ~TMain_Form() override;

    // Dialogs owned elsewhere and made on their first use: each call gives the same one.
    void Set_Project_Info_Form(std::function<TProject_Info_Form*()> form) { Project_Info_Form = std::move(form); }
    void Set_About_Form(std::function<TAbout_Form*()> form) { About_Form = std::move(form); }
    void Set_Permission_Form(std::function<TPermission_Setting_Form*()> form) { Permission_Form = std::move(form); }
    // Joins the project details dialog, once made, to this window's project.
    void Join_Project_Info_Form(TProject_Info_Form& form);

    // Hooks for the dialogs and commands that live in other units; the start-up code wires them.
    std::function<void()> Modify_Strength_Curve_Hook; // the curve editor, modal
    std::function<void()> Report_Setting_Hook;        // the report settings dialog, modal
    std::function<void()> Report_Setting_Init_Hook;   // first showing: template lists and Config.ini
    std::function<void(bool preview)> Print_Hook;     // print or preview; takes the details over itself

    // The evaluation of one component in place: the message to show (GBK), or empty when the
    // component received its results.
    std::function<std::string(R_Component& component, Strength_Curve2& curve)> Evaluate_Component_Hook;
    // The batch of the ticked components; `ask` answers the small-batch question.
    std::function<Batch_Figures(const Rebound_Project& project, Strength_Curve2& curve,
                                const std::function<bool(const std::string& question)>& ask)>
        Evaluate_Batch_Hook;

    // The user guide, shown inside the program (F1).
    std::function<void()> User_Guide_Hook;

    // Developer trace lines; tests replace the sink to see them.
    static std::function<void(const char* line)> Trace_Sink;

    Rebound_Project& Project() { return *Project_; }

    void Fill_Curve_List();
    void Show_Project();
    void Show_Component();
    void Show_Areas(R_Component& component);
    void Store_Project_Info();

    // The batch figures for the component report: set by a batch run, none once the box is
    // unticked.
    const std::optional<Batch_Report_Texts>& Batch_Report_Fields() const { return Batch_Report_; }

    // The selected component's position, -1 when none; the component itself or null.
    int Cur_Component_Position() const;
    R_Component* Cur_Component() const;

    std::unique_ptr<Ui::TMain_Form> ui;
    QComboBox* Deep_Selector = nullptr;
    QComboBox* Angle_Selector = nullptr;
    QComboBox* Side_Selector = nullptr;
    Areas_Grid_Delegate* Grid_Delegate = nullptr;
    // The selected component's area strengths under the grid (Main_Form_Chart.cpp).
    Area_Chart_Panel* Area_Chart = nullptr;
    QSplitter* Chart_Splitter = nullptr;
    void Show_Area_Chart();
    void Show_Batch_Chart(const Batch_Figures* figures); // null: cleared
    void Show_Charts_Stale(bool component, bool batch);
    void Save_Chart_Layout();
    QLabel* Batch_Warning_Lbl = nullptr; // status strip: the batch checks, red
    QLabel* Range_Warning_Lbl = nullptr; // panel: areas outside what the curve converts
    QLabel* Gbk_Note_Lbl = nullptr;      // status strip: an entry refused, GBK cannot hold it
    // Core correction (Main_Form_Cores.cpp): the panel's and the batch strip's lines, the core
    // column of the grid, the factor field taken when its editing finishes.
    QLabel* Core_Correction_Lbl = nullptr;
    QLabel* Batch_Core_Lbl = nullptr;
    void Add_Core_Labels();
    void Show_Core_Correction(const R_Component* component);
    void Show_Batch_Cores(const Core_Correction::Texts& cores);
    void Store_Core(int row, const QString& text);
    void Commit_Pending_Core_Edits();
    void Show_Cores_Stale(bool component, bool batch);
    void Core_Strength_CorrFinished();
    bool Taking_Core_Factor = false;
    static const QString Core_Range_Message;
    static const QString Core_With_Factor_Message;
    static const QString Factor_With_Cores_Message;
    static const QString Factor_Invalid_Message;
    // A text field of the window or its dialogs refused what GBK cannot hold: the strip says so.
    void Show_Gbk_Note(bool shown);
    void Refuse_Non_Gbk_In(QWidget* form);

    // Daily use: the edit history, the recent projects, opening files given by the desktop.
    QUndoStack* Undo_Stack = nullptr;
    QAction* Undo_Act = nullptr;
    QAction* Redo_Act = nullptr;
    QAction* User_Guide_Act = nullptr;
    QMenu* Recent_Menu = nullptr;
    // The project's own file (Ctrl+S writes there): known after an open into an empty project and
    // after a save; empty for a new, merged or recovered-without-name project.
    QString Project_File;
    // True when the project holds changes that are not on disk: the history away from its clean
    // point, details edited, or a merge or recovery never saved.
    bool Has_Unsaved_Changes();
    // The recovery copy of unsaved changes in Setting/; its timing is the unit's.
    Recovery_Copy& Recovery() { return *Recovery_; }
    // At the first showing: a copy left by a run that did not end offers itself back.
    void Offer_Recovery();
    // Projects (*.prj) are opened and components (*.cmp) imported as the menu commands do.
    void Open_Files(const QStringList& names);
    bool Open_Project_File(const QString& name);
    void Import_Component_Files(const QStringList& names);
    // True when the results shown no longer match the inputs they were computed from.
    bool Is_Stale(const R_Component& component) const;
    bool Batch_Is_Stale() const;
    // Before printing or exporting: when a component to go out (the ticked ones, or `all`) or the
    // batch figures are stale, asks whether to evaluate them first. False on 取消.
    bool Settle_Stale_Results(bool all);
    static const QString Stale_Question; // "有构件的数据已修改但尚未重新计算，是否先计算？"
    static const QString Stale_Tip; // "数据已修改，请重新计算"

    // The row of the component being shown and edited; invalid when none.
    QPersistentModelIndex Cur_Component_Item;
    int Cur_Area_Index = -1;
    bool Closing = false;

public slots:
    // Commands.
    void New_Project_ActExecute();
    void Open_ActExecute();
    void Save_ActExecute();
    void Saveas_ActExecute();
    void Import_Data_From_Dev_ActExecute();
    void Print_ActExecute();
    void Print_Preview_ActExecute();
    void Export_Xlsx_ActExecute();
    void Report_Setting_ActExecute();
    void Project_Info_ActExecute();
    void Modify_Strength_Curve_ActExecute();
    void Create_Component_ActExecute();
    void Remove_Component_ActExecute();
    void Create_Area_ActExecute();
    void Remove_Area_ActExecute();
    void Caculate_ActExecute();
    void Caculate_All_ActExecute();
    void About_ActExecute();
    void Permission_ActExecute();
    void Group_Caculate_BtnClick();
    void User_Guide_ActExecute();

    // List, panel, grid and selectors.
    void Component_ListSelectItem();
    void Component_ListChange(int row, bool checked);
    void Strength_Curve_CbSelect(int index);
    void Component_NameChange(const QString& text);
    void Strength_Grade_CbChange(int index);
    void Produced_DateChange();
    void Pump_TagChange(int index);
    void Device_TypeChange(const QString& text);
    void Device_numChange(const QString& text);
    void Component_DateChange();
    void TesterChange(const QString& text);
    void Examine_BasisChange(const QString& text);
    void Depth_Input_Style_CbSelect(int index);
    void Bak_InfoChange(const QString& text);
    void Certificate_SerialChange(const QString& text);
    void Areas_GridSelectCell(int row, int column);
    void Areas_GridSetEditText(int column, int row, const QString& text);
    void Deep_SelectorChange(int index);
    void Angle_SelectorChange(int index);
    void Side_SelectorChange(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Construction pieces.
    QAction* Make_Separator();
    void Add_Table_Notice();
    void Add_Warning_Labels();
    void Show_Range_Warning(const R_Component* component);
    void Use_Engine();
    void Connect_Actions();
    void Connect_Panel();
    void Set_Icons();
    void Build_Grid();
    void Set_Up_Area_Chart();
    QComboBox* Make_Selector(const std::string& (*label)(unsigned), int count);

    // Save; true when the project was written, `attempted` when writing was tried.
    // `ask_name`: 另存为, or a project without a file of its own.
    bool Save_Project(bool ask_name, bool* attempted = nullptr);
    // The save asked for before the project is dropped (new project, closing): true when it was
    // saved or held nothing to save; false when the save failed or was cancelled, so the caller
    // stops and the project stays.
    bool Saved_Before_Dropping();
    void Blank_Views();
    void Set_Cell_Text(int row, int column, const QString& text);
    void Queue_Move_To(int row, int column);
    void Show_Stored_Reading(int row, int column);
    void Place_Selector(QComboBox* selector, int row, int column, int index);
    void Store_Selector(QComboBox* selector, int column, uint8_t R_Area::*field, int index);
    void Show_Curve_Of(const R_Component& component);
    void Store_Text(S_String R_Component::*field, const QString& text);
    void Store_Date(QDateEdit* edit, S_String R_Component::*field, int list_column);
    void Update_Bat_Hint();
    R_Component* Editable_Component() const;

    // The project details into their dialog.
    void Load_Project_Info();
    // The component list's rows follow the project (Main_Form_Views.cpp).
    void Set_Up_Component_List();
    // Shows `row` as the selected component, showing it again when it already is.
    void Select_Component(int row);
    void Component_Changed(int position);

    // Components evaluated in place, in the order given, as 计算构件 evaluates one (with progress
    // and 取消); their messages gathered (Main_Form_Caculate_All.cpp).
    struct Evaluation_Run {
        int Done = 0;
        int Evaluated = 0;
        bool Cancelled = false;
        QStringList Messages;
    };
    // The run is one undoable step named `text`.
    Evaluation_Run Evaluate_Components(const std::vector<int>& positions,
                                       const QString& text = QStringLiteral("计算构件"));
    void Show_Evaluation_Summary(const Evaluation_Run& run, int total);

    // The edits' history and the results' freshness wired to the window (Main_Form_Edits.cpp).
    void Set_Up_Daily_Use();
    void Build_Undo_Entries();
    void Connect_Edit_Notes();
    void Note_Component_Edit(const QString& text, int merge_id);
    void Record_Component_Edit(const QString& text, const std::function<void()>& edit);
    void Record_Appended(const QString& text, const std::function<void()>& edit);
    void Record_Removal(const QString& text, const std::function<void()>& edit);
    void Restore_Component(int position, const Component_State& state);
    void Replace_Components(int first, int count, const std::vector<Component_State>& states, int selected);
    void Take_Edit_Baseline();
    void Forget_History();
    void Mark_Evaluated(const R_Component& component);
    void Show_Stale();
    void Remember_Project(const QString& name);
    void Close_Cell_Editor();
    // The project's file and its clean point (Main_Form_Project_File.cpp): `name` is the project's
    // own file now (empty: none); `unsaved` marks what the history cannot tell (a merge).
    void Set_Up_Project_File();
    void Set_Project_File(const QString& name, bool unsaved);
    void Update_Title();
    std::string Shown_Details() const;
    void Unsaved_State_Changed();
    // Unsaved by what is known now (the details as last compared).
    bool Unsaved() const;
    bool Write_Recovery_Copy(const std::filesystem::path& file);

    std::unique_ptr<Rebound_Project> Project_;
    Strength_Curve2 Calculation_Curve;
    std::function<TProject_Info_Form*()> Project_Info_Form;
    std::function<TAbout_Form*()> About_Form;
    std::function<TPermission_Setting_Form*()> Permission_Form;
    bool Writing_Panel = false;
    bool Shown_Once = false;

    std::unique_ptr<Result_Freshness> Freshness;
    std::unique_ptr<Edit_History> History;
    std::unique_ptr<Recent_Projects_Menu> Recent_;
    std::unique_ptr<Recovery_Copy> Recovery_;
    bool Detached_Changes = false;  // a merge or a recovery not yet saved
    std::string Saved_Details;      // the project details as last opened or saved
    bool Details_Edited = false;
    bool Info_Form_Loaded = false;  // the details dialog has shown this window's project
    Window_Undo_Keys* Undo_Keys = nullptr;
    Component_List_Model* List_Model = nullptr;

    std::optional<Batch_Report_Texts> Batch_Report_;
    // What the last batch of the ticked box took; none while the box is clear. The export's batch
    // sheet shows the status strip's figures with these counts.
    std::optional<Workbook_Batch> Shown_Batch;
};

// "工程文件(*.prj)|*.prj|所有文件(*.*)|*.*" and "构件文件(*.cmp)|*.cmp|所有文件(*.*)|*.*".
extern const QString Project_Filter;
extern const QString Component_Filter;
// "Excel工作簿(*.xlsx)|*.xlsx".
extern const QString Workbook_Filter;
