/*
 * Resizes a tagged cat on entry and restores it on exit, with catScale carrying the size between
 * the two calls.
 */
#include "game/cat/FitCat.h"

#include "engine/assets/Registration.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/cat/CatTriggers.h"

namespace game {

void FitCat::OnTriggerEnter(engine::Collider* other) {
    if (!HasTag(other, kCatTag)) return;
    engine::Transform* cat = other->transform();
    // Saved before shrinking: a cat at 1.125 goes to 0.9 and returns to 1.125.
    catScale = cat->localScale();
    ScaleCat(cat, engine::Vector3(kInsideScale, kInsideScale, kInsideScale));
}

void FitCat::OnTriggerExit(engine::Collider* other) {
    if (!HasTag(other, kCatTag)) return;
    ScaleCat(other->transform(), catScale);
}

void FitCat::ScaleCat(engine::Transform* target, const engine::Vector3& scaleTo) {
    if (target) target->SetLocalScale(scaleTo);
}

ENGINE_REGISTER_COMPONENT(FitCat) {
    r.Field("catScale", &FitCat::catScale);
}

}  // namespace game
