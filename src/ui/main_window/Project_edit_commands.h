#pragma once

#include <QString>
#include <QUndoCommand>

#include <memory>

#include <optional>
#include <string>
#include <vector>

class R_Component;
class TMain_Form;

// One component as the undo history keeps it: its project-file bytes, and the inputs it was
// last evaluated with (the window's stale mark), if it was evaluated in this run.
struct Component_State {
    std::string Bytes;
    std::optional<std::string> Evaluated_Inputs;
};

// The project-file bytes of a component, and a component made from them.
std::string Component_Bytes(const R_Component& component);
std::unique_ptr<R_Component> Component_From_Bytes(const std::string& bytes);

// An edit of one component (a reading, a selector, a panel field, a tick, an area added or
// removed): the component before and after, put back by value. Consecutive edits of the same
// field of the same component merge, so typing a name is one step.
class Component_Edit_Command : public QUndoCommand {
public:
    Component_Edit_Command(TMain_Form& form, int position, Component_State before, Component_State after,
                           const QString& text, int merge_id);
    void undo() override;
    void redo() override;
    int id() const override { return Merge_Id; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    TMain_Form& Form;
    int Position;
    Component_State Before, After;
    int Merge_Id;
    bool Done = true; // pushed after the edit was made: the first redo has nothing to do
};

// An edit of the component list (a component added or removed, an import): the list before and
// after, of which only the part that differs is kept (the common head and tail are left in place).
class Component_List_Command : public QUndoCommand {
public:
    Component_List_Command(TMain_Form& form, std::vector<Component_State> before,
                           std::vector<Component_State> after, int before_selected, int after_selected,
                           const QString& text);
    void undo() override;
    void redo() override;

private:
    TMain_Form& Form;
    std::size_t First = 0; // where the differing part starts
    std::vector<Component_State> Before, After;
    int Before_Selected, After_Selected;
    bool Done = true;
};
