#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

class R_Component;
class Rebound_Project;

// A component as the freshness of its results knows it. The id names the component whatever
// object holds it (undo puts a component back as a new object); the version names its inputs and
// is new at every change of them, so comparing two numbers tells whether results are current.
struct Component_Mark {
    uint64_t Id = 0;
    uint64_t Version = 0;
    uint64_t Evaluated = 0; // the version the component's results came from
};

// What an evaluation reads from a component: readings, codes, core strengths, depth style, curve,
// pump, core factor. Two components with the same inputs give the same results.
std::string Evaluation_Inputs(const R_Component& component);

// Whether the results shown still match the inputs they were computed from: each component's,
// and the batch figures. Every operation touches one component (the batch run aside), so an edit
// costs the same in a project of ten components and of fifty thousand.
class Result_Freshness {
public:
    // The component's mark. A component met for the first time (loaded, imported, made) gets a
    // new one, and its results are taken as current.
    Component_Mark Mark_Of(const R_Component& component);
    // `component` takes `mark` over: a component put back by undo is the one it was.
    void Bind(const R_Component& component, const Component_Mark& mark);
    // The component leaves the project (its object may be freed and its address used again).
    void Forget(const R_Component& component);
    // Only these components stay known: a new or opened project.
    void Keep_Only(const Rebound_Project& project);

    // The component's inputs changed: it gets a new version.
    void Inputs_Changed(const R_Component& component);
    // The component's results now come from its inputs as they are.
    void Evaluated(const R_Component& component);
    bool Is_Stale(const R_Component& component) const;

    // The batch ran over the components ticked now.
    void Batch_Ran(const Rebound_Project& project);
    void Batch_Cleared();
    // After any change of the component (inputs, tick, put back by undo).
    void Batch_Touched(const R_Component& component);
    // True when the batch figures no longer match: a component taken then is gone, unticked or
    // changed, or one ticked since.
    bool Batch_Is_Stale() const { return Batch_Taken && !Batch_Differs.empty(); }

private:
    Component_Mark& Mark_Ref(const R_Component& component);
    void Batch_Compare(uint64_t id, std::optional<uint64_t> version);

    std::unordered_map<const R_Component*, Component_Mark> Marks;
    uint64_t Next = 1;
    // The version of every component ticked when the batch ran, by id; none while no batch is shown.
    std::optional<std::unordered_map<uint64_t, uint64_t>> Batch_Taken;
    std::unordered_set<uint64_t> Batch_Differs; // ids whose state differs from what the batch took
};
