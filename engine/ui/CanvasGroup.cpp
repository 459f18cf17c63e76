/*
 * Combines the settings of the canvas groups that apply to a transform. One shared walk goes from
 * the transform to the root, and each query folds the groups it visits into a single result: the
 * flags by logical and, alpha by product. With no enabled group, or a null transform, the result
 * is true or 1.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/assets/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Walks the enabled groups from `t` up, stopping after one that ignores its parents.
template <class F>
void ForEachGroup(const Transform* t, F&& visit) {
    for (; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* group : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            visit(*group);
            // The stop takes effect only after the whole object is done, so other enabled groups
            // on it still count whatever their order.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

bool CanvasGroup::AllowsInteraction(const Transform* t) {
    bool allowed = true;
    ForEachGroup(t, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const Transform* t) {
    bool allowed = true;
    ForEachGroup(t, [&](const CanvasGroup& g) { allowed = allowed && g.blocksRaycasts; });
    return allowed;
}

float CanvasGroup::CombinedAlpha(const Transform* t) {
    float alpha = 1.0f;
    // Two nested groups at 0.5 give 0.25.
    ForEachGroup(t, [&](const CanvasGroup& g) { alpha *= g.alpha; });
    return alpha;
}

ENGINE_REGISTER_COMPONENT(CanvasGroup) {
    r.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
