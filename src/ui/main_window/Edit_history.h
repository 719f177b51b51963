#pragma once

#include "ui/main_window/Result_freshness.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QObject;
class QUndoStack;
class R_Component;

// One component as the edit history keeps it: its project-file bytes (its extension record
// included) and its freshness mark.
struct Component_State {
    std::string Bytes;
    Component_Mark Mark;
};

// The project-file bytes of a component with its extension record, and a component made from them.
std::string Component_Bytes(const R_Component& component);
std::unique_ptr<R_Component> Component_From_Bytes(const std::string& bytes);

// The undo history of a project's components. Each step holds only the components it changed,
// before and after, and puts them back by value through the owner's two calls; an edit that
// changes a component's inputs gives it a new version in the freshness marks.
class Edit_History {
public:
    struct Owner {
        // The component at `position` becomes `state`.
        std::function<void(int position, const Component_State& state)> Restore;
        // Components [first, first + count) give way to `states`; `selected` is shown after.
        std::function<void(int first, int count, const std::vector<Component_State>& states, int selected)>
            Replace;
    };
    // An edit under way: the component before it.
    struct Before {
        int Position = -1;
        Component_State State;
        std::string Inputs;
    };

    Edit_History(Result_Freshness& freshness, Owner owner, QObject* parent);
    ~Edit_History();

    QUndoStack* Stack() const { return Stack_; }
    // True while a step is undone or redone: the views it rewrites are not edits.
    bool Restoring() const { return Restoring_; }
    Component_State State_Of(const R_Component& component);

    // The shown component as the next noted edit compares it.
    void Take_Baseline(const R_Component* component, int position);
    // A panel or grid edit of the shown component, already stored: one step from the baseline
    // when the component changed. Consecutive edits with the same `merge_id` (not -1) of the same
    // component merge, so typing a name is one step.
    void Note_Edit(const R_Component& component, int position, const QString& text, int merge_id);

    // An edit of one component: its state taken before, then the step once it is made.
    Before Begin(const R_Component& component, int position);
    // `evaluated`: the edit was an evaluation, so the results are current for the inputs after it
    // (an evaluation may fill in inputs, as the depth mode "全0.0mm" does).
    void Record(const Before& before, const R_Component& after, const QString& text, bool evaluated = false);
    // Components [first, first + states.size()) were inserted (`states` as they are now) or
    // removed (`states` as they were).
    void Record_Inserted(int first, std::vector<Component_State> states, int before_selected, int after_selected,
                         const QString& text);
    void Record_Removed(int first, std::vector<Component_State> states, int before_selected, int after_selected,
                        const QString& text);

    // Forgets every step: the components they point at are gone or on disk.
    void Clear();

private:
    friend class Component_Edit_Command;
    friend class Component_List_Command;
    // Records a step from `before` to the component as it is now, whose inputs decide its
    // version; `now` and `now_inputs` receive the component as it is now.
    void Push_Edit(int position, const Component_State& before, const std::string& before_inputs,
                   const R_Component& after, const QString& text, int merge_id, Component_State* now,
                   std::string* now_inputs, bool evaluated = false);
    void Restore(int position, const Component_State& state);
    void Replace(int first, int count, const std::vector<Component_State>& states, int selected);

    Result_Freshness& Freshness;
    Owner Owner_;
    QUndoStack* Stack_;
    bool Restoring_ = false;
    // The shown component after its last noted edit.
    const R_Component* Baseline_Live = nullptr;
    int Baseline_Position = -1;
    Component_State Baseline;
    std::string Baseline_Inputs;
};
