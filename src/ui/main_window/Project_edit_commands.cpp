/*
 * Undoes and redoes component edits by keeping states by value and handing them back to the form.
 * An edit command holds one component before and after; a list command holds the stretch of the
 * list that changed. Both start with Done set, so the redo that QUndoStack::push calls does
 * nothing, and a redo takes effect only after an undo has cleared it.
 */
#include "ui/main_window/Project_edit_commands.h"

#include "model/R_component.h"
#include "ui/main_window/Main_Form_Unit.h"

#include <sstream>

std::string Component_Bytes(const R_Component& component) {
    std::ostringstream out(std::ios::binary);
    component.Write(out);
    return std::move(out).str();
}

std::unique_ptr<R_Component> Component_From_Bytes(const std::string& bytes) {
    auto component = std::make_unique<R_Component>();
    std::istringstream in(bytes, std::ios::binary);
    component->Read(in);
    return component;
}

Component_Edit_Command::Component_Edit_Command(TMain_Form& form, int position, Component_State before,
                                               Component_State after, const QString& text, int merge_id)
    : QUndoCommand(text), Form(form), Position(position), Before(std::move(before)), After(std::move(after)),
      Merge_Id(merge_id) {}

void Component_Edit_Command::undo() {
    Form.Restore_Component(Position, Before);
    Done = false;
}

void Component_Edit_Command::redo() {
    if (Done)
        return;
    Form.Restore_Component(Position, After);
    Done = true;
}

bool Component_Edit_Command::mergeWith(const QUndoCommand* other) {
    // QUndoStack offers only a command with the same id(), and none with id -1, so the cast holds
    // as long as no other command class uses these ids.
    const auto* next = static_cast<const Component_Edit_Command*>(other);
    if (next->Position != Position)
        return false;
    // Before stays that of the first edit: merging A to AB with AB to ABC leaves one step from A
    // to ABC.
    After = next->After;
    return true;
}

Component_List_Command::Component_List_Command(TMain_Form& form, std::vector<Component_State> before,
                                               std::vector<Component_State> after, int before_selected,
                                               int after_selected, const QString& text)
    : QUndoCommand(text), Form(form), Before(std::move(before)), After(std::move(after)),
      Before_Selected(before_selected), After_Selected(after_selected) {
    const auto same = [](const Component_State& a, const Component_State& b) {
        return a.Bytes == b.Bytes && a.Evaluated_Inputs == b.Evaluated_Inputs;
    };
    std::size_t head = 0;
    while (head < Before.size() && head < After.size() && same(Before[head], After[head]))
        ++head;
    std::size_t tail = 0;
    // The tail may not reach into the head: [A] becoming [A, A] gives head 1 and tail 0, so Before
    // ends empty and After keeps one A. Otherwise the same A would count twice and the ranges
    // below would run backwards.
    while (tail < Before.size() - head && tail < After.size() - head &&
           same(Before[Before.size() - 1 - tail], After[After.size() - 1 - tail]))
        ++tail;
    First = head;
    Before = std::vector<Component_State>(std::make_move_iterator(Before.begin() + head),
                                          std::make_move_iterator(Before.end() - tail));
    After = std::vector<Component_State>(std::make_move_iterator(After.begin() + head),
                                         std::make_move_iterator(After.end() - tail));
}

void Component_List_Command::undo() {
    // At this point the list holds the After stretch, so its length is the count to replace; redo
    // passes that of Before.
    Form.Replace_Components(First, After.size(), Before, Before_Selected);
    Done = false;
}

void Component_List_Command::redo() {
    if (Done)
        return;
    Form.Replace_Components(First, Before.size(), After, After_Selected);
    Done = true;
}
