#pragma once
// CanvasGroup: settings shared by a UI subtree. `alpha` multiplies the alpha of every graphic
// below; with `interactable` off the controls below do not react; with `blocksRaycasts` off the
// graphics below are transparent to the pointer. `ignoreParentGroups` stops the groups above
// from applying.

#include "engine/core/Component.h"

namespace engine {

class Transform;

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the enabled groups on `t` and above allow.
    static bool AllowsInteraction(const Transform* t);
    static bool AllowsRaycasts(const Transform* t);
    static float CombinedAlpha(const Transform* t);
};

}  // namespace engine
