/*
 * Keeps undo and redo for a project's components by storing their bytes and freshness marks before
 * and after each change. A single edit arrives through Note_Edit, which compares it with the shown
 * component's baseline, or through Begin and Record placed around it; both end in Push_Edit, which
 * makes a step only when the bytes differ. Insertions and removals are recorded as runs of states.
 * Undo and redo hand the stored states to the owner's callbacks, and edits noted meanwhile are
 * ignored.
 */
#include "ui/main_window/Edit_history.h"

#include "model/R_component.h"
#include "model/Stream_io.h"

#include <QUndoCommand>
#include <QUndoStack>

#include <sstream>

// The block, then what the file keeps for it in the extension block (the depth mode): a change of
// either is an edit, and undo brings both back.
std::string Component_Bytes(const R_Component& component) {
    std::ostringstream out(std::ios::binary);
    component.Write(out);
    Stream_io::Write_I32(out, component.Depth_Input_Style);
    return std::move(out).str();
}

// Reads in the order Component_Bytes writes, the block and then the depth mode. The result is
// never null: when the block cannot be read, the depth mode is skipped and the component is
// returned as Read left it.
std::unique_ptr<R_Component> Component_From_Bytes(const std::string& bytes) {
    auto component = std::make_unique<R_Component>();
    std::istringstream in(bytes, std::ios::binary);
    if (component->Read(in))
        Stream_io::Read_I32(in, component->Depth_Input_Style);
    return component;
}

// An edit of one component (a reading, a selector, a panel field, a tick, an area added or
// removed): the component before and after.
class Component_Edit_Command : public QUndoCommand {
public:
    Component_Edit_Command(Edit_History& history, int position, Component_State before, Component_State after,
                           const QString& text, int merge_id)
        : QUndoCommand(text), History(history), Position(position), Before(std::move(before)),
          After(std::move(after)), Merge_Id(merge_id) {}
    void undo() override {
        History.Restore(Position, Before);
        Done = false;
    }
    void redo() override {
        // Pushed after the edit was made: the first redo has nothing to do.
        if (Done)
            return;
        History.Restore(Position, After);
        Done = true;
    }
    // QUndoStack offers a merge only between commands with equal ids other than -1.
    int id() const override { return Merge_Id; }
    bool mergeWith(const QUndoCommand* other) override {
        // The cast holds because list commands keep the default id of -1 and are never offered
        // here.
        const auto* next = static_cast<const Component_Edit_Command*>(other);
        if (next->Position != Position)
            return false;
        // Before stays as it was: typing "a" and then "ab" into an empty name leaves one step from
        // empty to "ab".
        After = next->After;
        return true;
    }

private:
    Edit_History& History;
    int Position;
    Component_State Before, After;
    int Merge_Id;
    bool Done = true;
};

// Components inserted or removed at one place of the list: only those components are kept.
class Component_List_Command : public QUndoCommand {
public:
    Component_List_Command(Edit_History& history, int first, std::vector<Component_State> before,
                           std::vector<Component_State> after, int before_selected, int after_selected,
                           const QString& text)
        : QUndoCommand(text), History(history), First(first), Before(std::move(before)), After(std::move(after)),
          Before_Selected(before_selected), After_Selected(after_selected) {}
    void undo() override {
        // The count is the length of the run now in the list: undoing an insertion of 3 puts
        // nothing in place of 3 components, and undoing a removal of 3 puts 3 in place of none.
        History.Replace(First, static_cast<int>(After.size()), Before, Before_Selected);
        Done = false;
    }
    void redo() override {
        if (Done)
            return;
        History.Replace(First, static_cast<int>(Before.size()), After, After_Selected);
        Done = true;
    }

private:
    Edit_History& History;
    int First;
    std::vector<Component_State> Before, After;
    int Before_Selected, After_Selected;
    bool Done = true;
};

Edit_History::Edit_History(Result_Freshness& freshness, Owner owner, QObject* parent)
    : Freshness(freshness), Owner_(std::move(owner)), Stack_(new QUndoStack(parent)) {
    // A step holds one component before and after (a few kilobytes): a long day of typing fits.
    Stack_->setUndoLimit(2000);
}

// The stack is a child of the QObject given as parent, which deletes it.
Edit_History::~Edit_History() = default;

Component_State Edit_History::State_Of(const R_Component& component) {
    return {Component_Bytes(component), Freshness.Mark_Of(component)};
}

void Edit_History::Take_Baseline(const R_Component* component, int position) {
    // The pointer serves only to recognise the component later; the comparison itself uses the
    // copied state and inputs. With null, no component matches until the next baseline.
    Baseline_Live = component;
    Baseline_Position = position;
    if (!component)
        return;
    Baseline = State_Of(*component);
    Baseline_Inputs = Evaluation_Inputs(*component);
}

void Edit_History::Note_Edit(const R_Component& component, int position, const QString& text, int merge_id) {
    // The owner rewrites the component while a step is restored; noting that as an edit would push
    // onto the stack in the middle of its own undo.
    if (Restoring_)
        return;
    // The baseline belongs to another component or place, so there is no earlier state to undo to:
    // this call only takes the baseline for the next edit.
    if (&component != Baseline_Live || position != Baseline_Position) {
        Take_Baseline(&component, position);
        return;
    }
    // The component as it is now becomes the next edit's baseline.
    Push_Edit(position, Baseline, Baseline_Inputs, component, text, merge_id, &Baseline, &Baseline_Inputs);
}

Edit_History::Before Edit_History::Begin(const R_Component& component, int position) {
    return {position, State_Of(component), Evaluation_Inputs(component)};
}

void Edit_History::Record(const Before& before, const R_Component& after, const QString& text, bool evaluated) {
    Component_State now;
    std::string inputs;
    // The id of -1 keeps this step from merging with its neighbours.
    Push_Edit(before.Position, before.State, before.Inputs, after, text, -1, &now, &inputs, evaluated);
    // The shown component was edited outside Note_Edit. Its baseline moves on too, or the next
    // noted edit would take in this change as well.
    if (&after == Baseline_Live) {
        Baseline = std::move(now);
        Baseline_Inputs = std::move(inputs);
    }
}

void Edit_History::Push_Edit(int position, const Component_State& before, const std::string& before_inputs,
                             const R_Component& after, const QString& text, int merge_id, Component_State* now,
                             std::string* now_inputs, bool evaluated) {
    // The mark is left empty because the freshness calls below may change it; it is read once they
    // are done.
    Component_State state{Component_Bytes(after), {}};
    std::string inputs = Evaluation_Inputs(after);
    // Equal bytes mean nothing to undo, so no step is pushed and any redo steps survive.
    if (state.Bytes != before.Bytes) {
        // Changed inputs get their new version first, so that an evaluation which filled in inputs
        // is then marked current for that version.
        if (inputs != before_inputs)
            Freshness.Inputs_Changed(after);
        if (evaluated)
            Freshness.Evaluated(after);
        Freshness.Batch_Touched(after);
        state.Mark = Freshness.Mark_Of(after);
        // The command copies before at this point. In Note_Edit it is the same object as *now,
        // which is overwritten at the end.
        Stack_->push(new Component_Edit_Command(*this, position, before, state, text, merge_id));
    } else {
        // The mark can have moved since the baseline was taken even though the bytes have not.
        state.Mark = Freshness.Mark_Of(after);
    }
    *now = std::move(state);
    *now_inputs = std::move(inputs);
}

void Edit_History::Record_Inserted(int first, std::vector<Component_State> states, int before_selected,
                                   int after_selected, const QString& text) {
    if (!states.empty())
        Stack_->push(
            new Component_List_Command(*this, first, {}, std::move(states), before_selected, after_selected, text));
}

void Edit_History::Record_Removed(int first, std::vector<Component_State> states, int before_selected,
                                  int after_selected, const QString& text) {
    // Nothing stands in place of removed components, so the after side is empty; an insertion has
    // an empty before side.
    if (!states.empty())
        Stack_->push(
            new Component_List_Command(*this, first, std::move(states), {}, before_selected, after_selected, text));
}

void Edit_History::Clear() {
    Stack_->clear();
    // A later component could be created at the same address; with the pointer cleared it is not
    // compared with the old baseline.
    Baseline_Live = nullptr;
    Baseline_Position = -1;
}

void Edit_History::Restore(int position, const Component_State& state) {
    Restoring_ = true;
    // An unset callback is skipped, as calling an empty std::function throws.
    if (Owner_.Restore)
        Owner_.Restore(position, state);
    Restoring_ = false;
}

// The flag covers the whole callback, so the selection and the views it refreshes add no steps of
// their own.
void Edit_History::Replace(int first, int count, const std::vector<Component_State>& states, int selected) {
    Restoring_ = true;
    if (Owner_.Replace)
        Owner_.Replace(first, count, states, selected);
    Restoring_ = false;
}
