/*
 * Gives the concrete layout groups their shared steps: collecting the children that take part,
 * working out where an aligned block starts, and placing one child on one axis. Enabling and every
 * late update lead to the subclass's SetLayout, which can build on these helpers.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/assets/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

// Children without a RectTransform are skipped, and the rest keep their sibling order.
std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    const Transform* t = transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (auto* child = dynamic_cast<RectTransform*>(t->GetChild(i));
            child && LayoutUtility::TakesPartInLayout(*child))
            out.push_back(child);
    return out;
}

void LayoutGroup::OnEnable() {
    SetLayout();
}

void LayoutGroup::LateUpdate() {
    // Fit this rectangle first so the children are placed in its final size.
    if (ContentSizeFitter* fitter = GetComponent<ContentSizeFitter>(); fitter && fitter->enabled())
        fitter->SetLayoutSize();
    SetLayout();
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    // The enum value is read as a 3 by 3 grid, row by row: value 5 is column 2, row 1, giving 1.0
    // across and 0.5 down. The integer division must come before the multiplication.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

// With width 200, padding 10 on both sides, a block of 100 and alignment 0.5, the offset is 10 +
// (180 - 100) * 0.5 = 50. A block of 220 gives -10, so a centred overflow spills out on both
// sides.
float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    const RectTransform* rt = rectTransform();
    const float available = (rt ? rt->size()[axis] : 0.0f) - PaddingOn(axis);
    return PaddingStart(axis) + (available - requiredSpace) * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float position, float size) {
    Vector2 anchorMin = child.anchorMin();
    Vector2 anchorMax = child.anchorMax();
    const float edge = axis == 0 ? 0.0f : 1.0f;  // left edge, top edge
    // Anchors come first, because the size delta equals the size only once they coincide on this
    // axis.
    if (anchorMin[axis] != edge || anchorMax[axis] != edge) {
        anchorMin[axis] = edge;
        anchorMax[axis] = edge;
        child.SetAnchors(anchorMin, anchorMax);
    }
    if (size >= 0.0f && child.sizeDelta()[axis] != size) {
        Vector2 delta = child.sizeDelta();
        delta[axis] = size;
        child.SetSizeDelta(delta);
    }
    // Read after the size change, so it also serves a child that keeps its size.
    const float actual = child.size()[axis];
    Vector2 anchored = child.anchoredPosition();
    // Positions grow downward but y grows upward: position 10, height 40 and pivot 0.5 give -10 -
    // 20 = -30.
    anchored[axis] =
        axis == 0 ? position + actual * child.pivot().x : -position - actual * (1.0f - child.pivot().y);
    if (!anchored.Equals(child.anchoredPosition())) child.SetAnchoredPosition(anchored);
}

ENGINE_REGISTER_ASSET(RectOffset) {
    r.Field("left", &RectOffset::left)
        .Field("right", &RectOffset::right)
        .Field("top", &RectOffset::top)
        .Field("bottom", &RectOffset::bottom);
}

ENGINE_REGISTER_COMPONENT(LayoutGroup) {
    r.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

}  // namespace engine
