#pragma once
// Engine-internal: the trigger and collision pairs of the physics world, step to step, and the
// events they produce.
//
// Each step the world reports the pairs touching after it; the tracker compares them with the
// previous step's and queues enter, stay and exit events, which Dispatch delivers after the step
// to the components of both sides (the collider's object and, for a compound part, its body's
// object). Events hold handles, so a pair whose collider or object was destroyed meanwhile
// (including by an earlier callback of the same dispatch) is dropped, never delivered to the dead.
//
// A pair also ends when one of its colliders leaves the world: disabling a collider or
// deactivating its object sends the exits with the next dispatch, to whichever side is still
// active; destroying one ends its pairs silently.

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

struct ColliderEntry;

class ContactTracker {
public:
    // One contact of a collision pair, seen from its first collider.
    struct Contact {
        Vector3 point;
        Vector3 normal;  // from the second collider towards the first
        float separation = 0;
    };

    void BeginStep();
    void AddTrigger(const ColliderEntry& a, const ColliderEntry& b);
    // `relativeVelocity`: the second body's velocity minus the first's before the step.
    void AddCollisionContact(const ColliderEntry& a, const ColliderEntry& b, const Contact& contact,
                             const Vector3& relativeVelocity);
    // Turns the difference between this step's pairs and the last step's into events.
    void EndStep();

    // `entry` leaves the world. With `dying` its pairs end silently.
    void ColliderRemoved(const ColliderEntry& entry, bool dying);

    // Delivers the queued events. Callbacks may change the world; what they cause is delivered by
    // the next dispatch.
    void Dispatch();

    // Pairs touching after the last step (tests and diagnostics).
    size_t triggerPairCount() const { return triggers_.size(); }
    size_t collisionPairCount() const { return collisions_.size(); }

    // Forgets everything without sending anything (the Runtime is shutting down).
    void Clear();

private:
    using Key = std::pair<uint64_t, uint64_t>;
    struct Side {
        Ref<Collider> collider;
        Ref<GameObject> bodyObject;  // the attached body's object, when not the collider's own
        Ref<Rigidbody> rigidbody;
    };
    struct Pair {
        Side a, b;
        // Collisions only: the contacts of this step and the relative velocity.
        std::vector<Contact> contacts;
        Vector3 relativeVelocity;
    };
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
    struct Event {
        Kind kind;
        Pair pair;
    };

    static Key KeyOf(const ColliderEntry& a, const ColliderEntry& b, bool& swapped);
    static Side SideOf(const ColliderEntry& entry);
    // Queues `enter` for pairs that began touching, `exit` for those that stopped, and, when given,
    // `stay` for those still touching.
    void Diff(std::map<Key, Pair>& previous, std::map<Key, Pair>& current, Kind enter,
              std::optional<Kind> stay, Kind exit);
    void Deliver(const Event& event);

    std::map<Key, Pair> triggers_, collisions_;          // touching after the last step
    std::map<Key, Pair> nextTriggers_, nextCollisions_;  // being gathered
    std::vector<Event> removalExits_;  // from colliders that left the world since the last dispatch
    std::vector<Event> stepEvents_;
};

}  // namespace engine
