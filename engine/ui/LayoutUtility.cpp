/*
 * Answers what size an object wants by asking its enabled LayoutElement first and its enabled
 * LayoutGroup second. Every query works on one object and one axis and stores nothing, so changed
 * fields count from the next call.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// A disabled element is treated as absent, so its sizes and its ignoreLayout flag have no effect.
const LayoutElement* ElementOf(const RectTransform& rect) {
    const LayoutElement* e = rect.gameObject()->GetComponent<LayoutElement>();
    return e && e->enabled() ? e : nullptr;
}
const LayoutGroup* GroupOf(const RectTransform& rect) {
    const LayoutGroup* g = rect.gameObject()->GetComponent<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}
}  // namespace

// An enabled element counts even when all its sizes are unset.
bool LayoutUtility::HasLayoutInfo(const RectTransform& rect) {
    return ElementOf(rect) || GroupOf(rect);
}

bool LayoutUtility::TakesPartInLayout(const RectTransform& rect) {
    if (!rect.gameObject()->activeInHierarchy()) return false;
    const LayoutElement* e = ElementOf(rect);
    return !(e && e->ignoreLayout);
}

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    if (const LayoutElement* e = ElementOf(rect)) {
        float v = axis == 0 ? e->minWidth : e->minHeight;
        // Zero is a real request and stops the search; a negative value falls through to the
        // group.
        if (v >= 0.0f) return v;
    }
    if (const LayoutGroup* g = GroupOf(rect)) return g->GetMinSize(axis);
    return 0.0f;
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    float preferred = -1.0f;
    if (const LayoutElement* e = ElementOf(rect))
        preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
    if (preferred < 0.0f) {
        // Nothing says what the object wants: it asks for nothing (a controlling group then gives
        // it only its share of the spare room, which keeps the layout stable from pass to pass).
        const LayoutGroup* g = GroupOf(rect);
        preferred = g ? g->GetPreferredSize(axis) : 0.0f;
    }
    // The minimum wins over a smaller preferred size: preferred 50 with minimum 80 returns 80.
    const float minimum = GetMinSize(rect, axis);
    return preferred > minimum ? preferred : minimum;
}

// A layout group is not consulted here, so without an element value the object claims no flexible
// share.
float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    if (const LayoutElement* e = ElementOf(rect)) {
        float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (v >= 0.0f) return v;
    }
    return 0.0f;
}

}  // namespace engine
