/*
 * Finds the cat's parts by walking child indices down from its root. The part lookups share one
 * walker that warns and returns null on a missing place, and SetActive accepts that null, so
 * callers can pass a lookup straight to it.
 */
#include "game/cat/CatParts.h"

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

namespace game::CatParts {

namespace {

// The child at `path` (indices from the cat's root), or null with a warning naming the place.
engine::GameObject* ChildAt(const engine::Component& cat, std::initializer_list<int> path, const char* what) {
    const engine::Transform* node = cat.transform();
    std::string where;
    for (int index : path) {
        where += (where.empty() ? "#" : "/#") + std::to_string(index);
        // Tested at each level before GetChild. With path {0, 2} and a model that has two
        // children, the walk passes #0, stops at #0/#2, and the warning names that place.
        if (index >= node->childCount()) {
            engine::Debug::LogWarning("Cat '" + cat.name() + "': there is no child " + where + " (" + what +
                                      "); the prefab's layout is not the one the cat expects");
            return nullptr;
        }
        node = node->GetChild(index);
    }
    return node->gameObject();
}

}  // namespace

engine::GameObject* Model(const engine::Component& cat) {
    return ChildAt(cat, {0}, "the cat model");
}

engine::GameObject* TankHiddenBody(const engine::Component& cat) {
    return ChildAt(cat, {0, 0}, "the body that tank mode hides");
}

engine::GameObject* ElectricEffect(const engine::Component& cat) {
    return ChildAt(cat, {0, 2}, "the electrocution effect");
}

engine::GameObject* HidingBox(const engine::Component& cat) {
    return ChildAt(cat, {2}, "the hiding box");
}

engine::Animator* HidingBoxAnimator(const engine::Component& cat) {
    engine::GameObject* box = ChildAt(cat, {2, 0}, "the hiding box model");
    // ChildAt has already logged the missing place, so no second warning is needed.
    if (!box) return nullptr;
    engine::Animator* animator = box->GetComponent<engine::Animator>();
    if (!animator)
        engine::Debug::LogWarning("Cat '" + cat.name() + "': the hiding box model '" + box->name() +
                                  "' has no Animator");
    return animator;
}

engine::Animator* ModelAnimator(const engine::Component& cat) {
    const engine::Transform* root = cat.transform();
    // Checks the count itself instead of calling Model, which would log a warning.
    if (root->childCount() == 0) return nullptr;
    return root->GetChild(0)->gameObject()->GetComponent<engine::Animator>();
}

void SetActive(engine::GameObject* part, bool active) {
    if (part) part->SetActive(active);
}

}  // namespace game::CatParts
