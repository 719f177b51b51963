/*
 * Tells by comparing numbers whether shown results still match their inputs. Marks gives each
 * known component object an id, a current version and the version last evaluated; the component is
 * stale when the two versions differ. A batch run records the versions of the ticked components,
 * and Batch_Differs collects the ids that no longer agree. Inputs_Changed only moves the version
 * on, so Batch_Touched has to follow it for the batch to notice.
 */
#include "ui/main_window/Result_freshness.h"

#include "model/Rebound_project.h"

#include <algorithm>

namespace {

void Append_Bytes(std::string& out, const void* data, std::size_t size) {
    out.append(static_cast<const char*>(data), size);
}

} // namespace

std::string Evaluation_Inputs(const R_Component& c) {
    std::string out;
    const unsigned areas = std::min(c.Areas_Number, R_Component::Max_Areas);
    Append_Bytes(out, &areas, sizeof areas);
    Append_Bytes(out, &c.Depth_Input_Style, sizeof c.Depth_Input_Style);
    Append_Bytes(out, &c.Pump_Tag, sizeof c.Pump_Tag);
    Append_Bytes(out, &c.Core_Strength_Corr, sizeof c.Core_Strength_Corr);
    const std::string& curve = c.Curve_File.str();
    const std::size_t curve_size = curve.size();
    // The length goes first, so the curve's text cannot run into the area data and make two
    // different sets of inputs look equal.
    Append_Bytes(out, &curve_size, sizeof curve_size);
    out += curve;
    for (unsigned a = 0; a < areas; ++a) {
        const R_Area& area = c.Area(a);
        Append_Bytes(out, area.Rebounds, sizeof area.Rebounds);
        out += static_cast<char>(area.Depth_Index);
        out += static_cast<char>(area.Angle_Index);
        out += static_cast<char>(area.Side_Index);
        Append_Bytes(out, &area.Reserved, sizeof area.Reserved); // the core strength
    }
    return out;
}

Component_Mark& Result_Freshness::Mark_Ref(const R_Component& component) {
    auto [it, made] = Marks.try_emplace(&component);
    if (made) {
        // Ids and versions come from one counter that only grows, so no number is given out twice.
        // The first component gets Id 1 and Version 2; if it changes next, Version 3. Undo can
        // then bring Version 2 back without a later edit being mistaken for it.
        it->second.Id = Next++;
        it->second.Version = Next++;
        it->second.Evaluated = it->second.Version;
    }
    return it->second;
}

Component_Mark Result_Freshness::Mark_Of(const R_Component& component) {
    return Mark_Ref(component);
}

void Result_Freshness::Bind(const R_Component& component, const Component_Mark& mark) {
    Marks[&component] = mark;
    Batch_Touched(component);
}

void Result_Freshness::Forget(const R_Component& component) {
    auto it = Marks.find(&component);
    if (it == Marks.end())
        return;
    // Comes before the erase because the id is read from the mark. A component the batch took now
    // counts as differing; one it did not take leaves the set.
    Batch_Compare(it->second.Id, std::nullopt);
    Marks.erase(it);
}

void Result_Freshness::Keep_Only(const Rebound_Project& project) {
    std::unordered_map<const R_Component*, Component_Mark> kept;
    kept.reserve(project.Components.size());
    for (const auto& component : project.Components)
        if (auto it = Marks.find(component.get()); it != Marks.end())
            kept.emplace(component.get(), it->second);
    Marks.swap(kept);
    if (Batch_Taken) {
        // What the batch took is judged again against the components that stay.
        Batch_Differs.clear();
        std::unordered_set<uint64_t> present;
        for (const auto& component : project.Components) {
            Batch_Touched(*component);
            present.insert(Mark_Ref(*component).Id);
        }
        // The loop above meets only components still in the project, so ids the batch took that
        // are gone are added here.
        for (const auto& [id, version] : *Batch_Taken)
            if (!present.count(id))
                Batch_Differs.insert(id);
    }
}

void Result_Freshness::Inputs_Changed(const R_Component& component) {
    Mark_Ref(component).Version = Next++;
}

void Result_Freshness::Evaluated(const R_Component& component) {
    Component_Mark& mark = Mark_Ref(component);
    mark.Evaluated = mark.Version;
}

bool Result_Freshness::Is_Stale(const R_Component& component) const {
    // Looks up without Mark_Ref, so asking about an unknown component adds no mark and answers
    // false.
    auto it = Marks.find(&component);
    return it != Marks.end() && it->second.Evaluated != it->second.Version;
}

void Result_Freshness::Batch_Ran(const Rebound_Project& project) {
    Batch_Taken.emplace();
    Batch_Differs.clear();
    for (const auto& component : project.Components)
        if (component->Get_Checked()) {
            const Component_Mark& mark = Mark_Ref(*component);
            Batch_Taken->emplace(mark.Id, mark.Version);
        }
}

void Result_Freshness::Batch_Cleared() {
    Batch_Taken.reset();
    Batch_Differs.clear();
}

void Result_Freshness::Batch_Touched(const R_Component& component) {
    if (!Batch_Taken)
        return;
    const Component_Mark& mark = Mark_Ref(component);
    Batch_Compare(mark.Id, component.Get_Checked() ? std::optional<uint64_t>(mark.Version) : std::nullopt);
}

void Result_Freshness::Batch_Compare(uint64_t id, std::optional<uint64_t> version) {
    if (!Batch_Taken)
        return;
    auto taken = Batch_Taken->find(id);
    const std::optional<uint64_t> then =
        taken == Batch_Taken->end() ? std::nullopt : std::optional<uint64_t>(taken->second);
    // No value on both sides means not ticked then or now, which counts as equal. If the batch
    // took version 8, an edit to 9 inserts the id and an undo back to 8 erases it.
    if (then == version)
        Batch_Differs.erase(id);
    else
        Batch_Differs.insert(id);
}
