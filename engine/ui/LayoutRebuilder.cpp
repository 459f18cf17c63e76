/*
 * Walks a subtree depth first and lays out each active object after its children, in two passes
 * over the whole tree. A null root does nothing.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
void ChildrenFirst(Transform* t) {
    // An inactive object ends the walk for its whole branch.
    if (!t->gameObject()->activeInHierarchy()) return;
    for (int i = 0; i < t->childCount(); ++i)
        ChildrenFirst(t->GetChild(i));
    // The fitter runs before the group, so children are placed in the fitted size.
    if (ContentSizeFitter* fitter = t->gameObject()->GetComponent<ContentSizeFitter>();
        fitter && fitter->enabled())
        fitter->SetLayoutSize();
    if (LayoutGroup* group = t->gameObject()->GetComponent<LayoutGroup>(); group && group->enabled())
        group->SetLayout();
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    ChildrenFirst(root);
    ChildrenFirst(root);
}

}  // namespace engine
