/*
 * Raises a scene-bound event when a collider with the chosen tag enters.
 */
#include "game/cat/ColliderCallback.h"

#include "engine/assets/Registration.h"
#include "engine/physics/Collider.h"
#include "game/cat/CatTriggers.h"

namespace game {

void ColliderCallback::OnTriggerEnter(engine::Collider* other) {
    if (!HasTag(other, tagNameAvailable)) return;
    // Raised before the destruction is requested, so the handlers run while this object still
    // exists.
    actionCallback.Invoke();
    if (isDestroyOnTrigger) engine::Object::Destroy(gameObject());
}

ENGINE_REGISTER_COMPONENT(ColliderCallback) {
    r.Field("isDestroyOnTrigger", &ColliderCallback::isDestroyOnTrigger)
        .Field("tagNameAvailable", &ColliderCallback::tagNameAvailable)
        .Field("actionCallback", &ColliderCallback::actionCallback);
}

}  // namespace game
