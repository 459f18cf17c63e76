/*
 * Keeps one padded box per collider in records_ and sorts the colliders into fresh, resting and
 * moving ones. Changes mostly vacate or refit a slot and set a dirty flag; Prepare does the
 * pending rebuilds before a walk. It rebuilds the resting hierarchy first, since that can take
 * colliders out of the moving list and make the moving hierarchy dirty in turn.
 */
#include "engine/physics/ColliderTree.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A collider that has not moved for this many physics steps (5 s) counts as resting again.
constexpr uint64_t kRestSteps = 250;
// How often (in steps) the moving colliders are checked for ones that came to rest.
constexpr uint64_t kRestCheckSteps = 50;

// Boxes are grown a little so that rounding in a box's corners (rotated boxes, scaled capsules)
// never culls a candidate the exact test would hit.
void Pad(const Vector3& min, const Vector3& max, Vector3& paddedMin, Vector3& paddedMax) {
    const float largest = std::max({std::fabs(min.x), std::fabs(min.y), std::fabs(min.z), std::fabs(max.x),
                                    std::fabs(max.y), std::fabs(max.z)});
    // The relative part follows float precision, which coarsens with distance: at coordinate 1000
    // the pad is about 0.0011, near the origin about 0.0001.
    const float pad = 1e-4f + largest * 1e-6f;
    paddedMin = Vector3(min.x - pad, min.y - pad, min.z - pad);
    paddedMax = Vector3(max.x + pad, max.y + pad, max.z + pad);
}

}  // namespace

ColliderTree::Id ColliderTree::Add(ColliderEntry* entry, const Vector3& min, const Vector3& max,
                                   bool expectsMotion) {
    Id id;
    if (!freeIds_.empty()) {
        // Ids of removed colliders are reused, so an id is meaningful only until its Remove.
        id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        id = static_cast<Id>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[id];
    r.entry = entry;
    Pad(min, max, r.min, r.max);
    Changed(r.min, r.max);
    r.lastMove = steps_;
    r.expectsMotion = expectsMotion;
    if (expectsMotion) {
        JoinMoving(id);
    } else {
        r.part = Part::Fresh;
        r.listIndex = static_cast<uint32_t>(freshIds_.size());
        freshIds_.push_back(id);
    }
    return id;
}

void ColliderTree::Update(Id id, const Vector3& min, const Vector3& max) {
    Record& r = records_[id];
    // Both boxes are reported, because a collider leaving the reach of the collected rays matters
    // as much as one entering it.
    Changed(r.min, r.max);
    Pad(min, max, r.min, r.max);
    Changed(r.min, r.max);
    r.lastMove = steps_;
    switch (r.part) {
        case Part::Resting: {
            resting_.Vacate(r.slot);
            --restingLive_;
            JoinMoving(id);
            const size_t vacated = resting_.slotCount() - restingLive_;
            // slotCount still includes vacated slots. With 40 slots the tenth vacancy asks for a
            // rebuild; with 20 it is the eighth, as the minimum of 8 applies.
            if (vacated >= 8 && vacated * 4 >= resting_.slotCount()) restingDirty_ = true;
            break;
        }
        case Part::Moving:
            // While a rebuild is pending the slot may be stale or not yet assigned. The box stored
            // in the record is enough, as RebuildMoving reads it from there.
            if (!movingDirty_) {
                moving_.Refit(r.slot, r.min, r.max);
                // Refitting keeps every box right but lets the tree's shape drift: rebuild now and then.
                if (++refitsSinceBuild_ > 8 * std::max<size_t>(movingIds_.size(), 8)) movingDirty_ = true;
            }
            break;
        case Part::Fresh:
        case Part::Free:
            break;
    }
}

void ColliderTree::Remove(Id id) {
    Record& r = records_[id];
    Changed(r.min, r.max);
    switch (r.part) {
        case Part::Fresh:
            LeaveList(freshIds_, id);
            break;
        case Part::Resting: {
            resting_.Vacate(r.slot);
            --restingLive_;
            const size_t vacated = resting_.slotCount() - restingLive_;
            if (vacated >= 8 && vacated * 4 >= resting_.slotCount()) restingDirty_ = true;
            break;
        }
        case Part::Moving:
            LeaveList(movingIds_, id);
            if (!movingDirty_) {
                moving_.Vacate(r.slot);
                // Rebuilds once more than half the slots are empty: of 10 slots, at the sixth
                // removal.
                if (++movingVacated_ * 2 > moving_.slotCount()) movingDirty_ = true;
            }
            break;
        case Part::Free:
            break;
    }
    // Must come after the list and slot were released, since those steps read listIndex and slot.
    // The reset to Free also keeps RebuildResting from picking the record up.
    r = Record();
    freeIds_.push_back(id);
}

void ColliderTree::OnStep() {
    ++steps_;
    if (steps_ % kRestCheckSteps != 0 || movingIds_.size() < 8) return;
    size_t resting = 0;
    for (Id id : movingIds_) {
        const Record& r = records_[id];
        if (!r.expectsMotion && steps_ - r.lastMove >= kRestSteps) ++resting;
    }
    // Weighs the gain against the cost of a full build: with 100 resting colliders, at least 13
    // must have come to rest.
    if (resting >= 8 && resting * 8 >= restingLive_) restingDirty_ = true;
}

// The caller must already have taken the collider out of its former place, because listIndex is
// shared by both lists and is overwritten here.
void ColliderTree::JoinMoving(Id id) {
    Record& r = records_[id];
    r.part = Part::Moving;
    r.listIndex = static_cast<uint32_t>(movingIds_.size());
    movingIds_.push_back(id);
    movingDirty_ = true;
}

void ColliderTree::LeaveList(std::vector<Id>& list, Id id) {
    const uint32_t index = records_[id].listIndex;
    const Id last = list.back();
    // Fills the gap with the last id, so removal takes constant time but does not keep the order.
    // If `id` is itself the last, it is written onto itself and then popped.
    list[index] = last;
    records_[last].listIndex = index;
    list.pop_back();
}

void ColliderTree::RebuildResting() {
    buildItems_.clear();
    for (Id id = 0; id < records_.size(); ++id) {
        const Record& r = records_[id];
        if (r.part == Part::Resting) buildItems_.push_back({r.entry, id, r.min, r.max});
    }
    for (Id id : freshIds_) {
        const Record& r = records_[id];
        buildItems_.push_back({r.entry, id, r.min, r.max});
    }
    freshIds_.clear();
    // Colliders that moved once (a door that opened) and have rested since come back.
    for (size_t i = movingIds_.size(); i-- > 0;) {
        const Id id = movingIds_[i];
        const Record& r = records_[id];
        if (r.expectsMotion || steps_ - r.lastMove < kRestSteps) continue;
        buildItems_.push_back({r.entry, id, r.min, r.max});
        // Walking backwards makes the swap harmless: the id moved into place i comes from the end
        // and has already been examined.
        LeaveList(movingIds_, id);
        // The old slot in the moving hierarchy still refers to this collider; without a rebuild,
        // walks would visit it twice.
        movingDirty_ = true;
    }
    resting_.Build(buildItems_);
    for (uint32_t slot = 0; slot < resting_.slotCount(); ++slot) {
        // Slots are matched to records through SlotId, not through the order of buildItems_. This
        // also turns the fresh and formerly moving records into resting ones.
        Record& r = records_[resting_.SlotId(slot)];
        r.part = Part::Resting;
        r.slot = slot;
    }
    restingLive_ = resting_.slotCount();
    restingDirty_ = false;
}

void ColliderTree::RebuildMoving() {
    buildItems_.clear();
    for (Id id : movingIds_) {
        const Record& r = records_[id];
        buildItems_.push_back({r.entry, id, r.min, r.max});
    }
    moving_.Build(buildItems_);
    for (uint32_t slot = 0; slot < moving_.slotCount(); ++slot)
        records_[moving_.SlotId(slot)].slot = slot;
    movingVacated_ = 0;
    refitsSinceBuild_ = 0;
    movingDirty_ = false;
}

void ColliderTree::Changed(const Vector3& min, const Vector3& max) {
    if (fan_.valid() && fan_.Reaches(min, max)) fan_.Drop();
    // lastReach_ is negative until the first walked ray, so nothing is counted before that. A
    // raised count stops the next ray from passing as a repeat of the last one.
    if (lastReach_ >= 0 && RayFan::CubeMeets(lastOrigin_, lastReach_, min, max)) ++nearChanges_;
}

size_t ColliderTree::restingCount() {
    // Runs pending rebuilds, so even asking for the count can change the structure.
    Prepare();
    return restingLive_;
}

size_t ColliderTree::movingCount() {
    Prepare();
    return movingIds_.size();
}

}  // namespace engine
