/*
 * Compares the collider pairs touching after one physics step with those of the step before,
 * queues the differences as events, and hands these to the components on both sides. A step runs
 * as BeginStep, the Add calls that fill the next maps, then EndStep, which diffs those maps and
 * makes them the current ones. Dispatch later empties the queues through Deliver. ColliderRemoved
 * ends pairs outside that cycle and has its own queue, whose exits go out ahead of the step
 * events.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/Lifecycle.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

bool Dead(const Collider* c) {
    // The null test must come first, since the others dereference the collider. A merely disabled
    // collider is not dead, so its exits can still go out.
    return !c || c->IsPendingDestroy() || c->gameObject()->IsPendingDestroy();
}

}  // namespace

ContactTracker::Key ContactTracker::KeyOf(const ColliderEntry& a, const ColliderEntry& b, bool& swapped) {
    // Registration order: the collider that entered the world first is side a and hears first.
    swapped = b.sequence < a.sequence;
    // With sequences 7 and 3 the key is {3, 7} and swapped is true; 3 and 7 give the same key
    // unswapped, so a pair has one entry whichever way round it is reported.
    return swapped ? Key{b.sequence, a.sequence} : Key{a.sequence, b.sequence};
}

ContactTracker::Side ContactTracker::SideOf(const ColliderEntry& entry) {
    Side side;
    side.collider = entry.collider;
    if (entry.body) {
        side.rigidbody = entry.body->rb;
        // Left empty when the body sits on the collider's own object; otherwise Deliver would list
        // that object twice and call its components twice.
        if (entry.body->gameObject != entry.gameObject) side.bodyObject = entry.body->gameObject;
    }
    return side;
}

void ContactTracker::BeginStep() {
    nextTriggers_.clear();
    nextCollisions_.clear();
}

void ContactTracker::AddTrigger(const ColliderEntry& a, const ColliderEntry& b) {
    bool swapped;
    const Key key = KeyOf(a, b, swapped);
    if (nextTriggers_.count(key)) return;
    Pair pair;
    pair.a = SideOf(swapped ? b : a);
    pair.b = SideOf(swapped ? a : b);
    nextTriggers_.emplace(key, std::move(pair));
}

void ContactTracker::AddCollisionContact(const ColliderEntry& a, const ColliderEntry& b,
                                         const Contact& contact, const Vector3& relativeVelocity) {
    bool swapped;
    const Key key = KeyOf(a, b, swapped);
    auto [it, inserted] = nextCollisions_.try_emplace(key);
    Pair& pair = it->second;
    if (inserted) {
        pair.a = SideOf(swapped ? b : a);
        pair.b = SideOf(swapped ? a : b);
        // Second minus first, so it flips with the sides. A resting floor (sequence 7) passed
        // before a ball (3) falling at 5 gives y = -5; it is stored as +5, floor minus ball,
        // because the ball becomes side a. Later contacts of the pair leave it unchanged.
        pair.relativeVelocity = swapped ? -relativeVelocity : relativeVelocity;
    }
    Contact seen = contact;
    // Only the normal depends on which side is first; point and separation read the same from
    // both.
    if (swapped) seen.normal = -seen.normal;
    pair.contacts.push_back(seen);
}

void ContactTracker::Diff(std::map<Key, Pair>& previous, std::map<Key, Pair>& current, Kind enter,
                          std::optional<Kind> stay, Kind exit) {
    // Exits are queued first, then enters, then stays. With pairs 1-2 and 1-3 before, and 1-3 and
    // 1-4 now, that is exit 1-2, enter 1-4, stay 1-3. An exit carries the old pair, as the current
    // map has none.
    for (auto& [key, pair] : previous)
        if (!current.count(key)) stepEvents_.push_back({exit, pair});
    for (auto& [key, pair] : current)
        if (!previous.count(key)) stepEvents_.push_back({enter, pair});
    if (stay)
        for (auto& [key, pair] : current)
            if (previous.count(key)) stepEvents_.push_back({*stay, pair});
    // Must follow the loops, which read both maps: the new pairs become the baseline for the next
    // step and the old ones are dropped.
    previous.swap(current);
    current.clear();
}

void ContactTracker::EndStep() {
    Diff(triggers_, nextTriggers_, Kind::TriggerEnter, Kind::TriggerStay, Kind::TriggerExit);
    // Components have no per-step collision callback: collisions only enter and exit.
    Diff(collisions_, nextCollisions_, Kind::CollisionEnter, std::nullopt, Kind::CollisionExit);
}

void ContactTracker::ColliderRemoved(const ColliderEntry& entry, bool dying) {
    const uint64_t id = entry.sequence;
    auto end = [&](std::map<Key, Pair>& pairs, Kind exit) {
        for (auto it = pairs.begin(); it != pairs.end();) {
            if (it->first.first != id && it->first.second != id) {
                ++it;
                continue;
            }
            const Pair& pair = it->second;
            const Collider* partner = it->first.first == id ? pair.b.collider.Get() : pair.a.collider.Get();
            // The event copies the pair, so it must be queued before the erase below. Once erased,
            // the pair is missing from the baseline and the next Diff cannot send a second exit.
            if (!dying && !Dead(partner)) removalExits_.push_back({exit, pair});
            it = pairs.erase(it);
        }
    };
    end(triggers_, Kind::TriggerExit);
    end(collisions_, Kind::CollisionExit);
}

void ContactTracker::Clear() {
    triggers_.clear();
    collisions_.clear();
    nextTriggers_.clear();
    nextCollisions_.clear();
    removalExits_.clear();
    stepEvents_.clear();
}

void ContactTracker::Dispatch() {
    std::vector<Event> events;
    // Moving the queues into a local list keeps the delivery loop valid when a callback removes a
    // collider and so appends to removalExits_.
    events.swap(removalExits_);
    for (Event& e : stepEvents_)
        events.push_back(std::move(e));
    stepEvents_.clear();
    for (const Event& event : events)
        Deliver(event);
}

void ContactTracker::Deliver(const Event& event) {
    const Pair& pair = event.pair;
    Collider* a = pair.a.collider.Get();
    Collider* b = pair.b.collider.Get();
    if (Dead(a) || Dead(b)) return;

    const bool collision = event.kind == Kind::CollisionEnter || event.kind == Kind::CollisionExit;
    auto makeCollision = [&](bool forA) {
        Collision c;
        const Side& other = forA ? pair.b : pair.a;
        c.collider = other.collider.Get();
        c.rigidbody = other.rigidbody.Get();
        c.gameObject = c.rigidbody ? c.rigidbody->gameObject() : c.collider->gameObject();
        c.transform = c.gameObject->transform();
        c.relativeVelocity = forA ? pair.relativeVelocity : -pair.relativeVelocity;
        if (event.kind == Kind::CollisionEnter) {
            for (const Contact& contact : pair.contacts) {
                ContactPoint p;
                p.point = contact.point;
                p.normal = forA ? contact.normal : -contact.normal;
                p.separation = contact.separation;
                p.thisCollider = forA ? a : b;
                p.otherCollider = forA ? b : a;
                c.contacts.push_back(p);
            }
        }
        return c;
    };

    auto deliverSide = [&](const Side& side, Collider* self, Collider* other, bool forA) {
        GameObject* receivers[2] = {self->gameObject(), side.bodyObject.Get()};
        Collision record;
        if (collision) record = makeCollision(forA);
        for (GameObject* go : receivers) {
            if (!go || !go->activeInHierarchy() || go->IsPendingDestroy()) continue;
            // Handles are collected before any call because a callback may add or remove
            // components, which could invalidate a loop over the live list. A component added
            // meanwhile misses this event.
            std::vector<Ref<Component>> components;
            for (const auto& c : go->components())
                components.emplace_back(c.get());
            for (Ref<Component>& ref : components) {
                // A callback may have destroyed either side: nothing more for this pair then.
                if (Dead(self) || Dead(other) || go->IsPendingDestroy() || !go->activeInHierarchy()) return;
                Component* c = ref.Get();
                if (!c || c->IsPendingDestroy()) continue;
                switch (event.kind) {
                    case Kind::TriggerEnter:
                        ComponentLifecycle::SafeCall(c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
                        break;
                    case Kind::TriggerStay:
                        ComponentLifecycle::SafeCall(c, "OnTriggerStay", [&] { c->OnTriggerStay(other); });
                        break;
                    case Kind::TriggerExit:
                        ComponentLifecycle::SafeCall(c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
                        break;
                    case Kind::CollisionEnter:
                        ComponentLifecycle::SafeCall(c, "OnCollisionEnter",
                                                     [&] { c->OnCollisionEnter(record); });
                        break;
                    case Kind::CollisionExit:
                        ComponentLifecycle::SafeCall(c, "OnCollisionExit",
                                                     [&] { c->OnCollisionExit(record); });
                        break;
                }
            }
        }
    };
    deliverSide(pair.a, a, b, true);
    // The return inside deliverSide ends only that side, so deaths caused by side a's callbacks
    // are checked again before side b hears.
    if (Dead(a) || Dead(b)) return;
    deliverSide(pair.b, b, a, false);
}

}  // namespace engine
