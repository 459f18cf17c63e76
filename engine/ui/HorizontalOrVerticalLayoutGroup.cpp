/*
 * Lays children out in a line along mainAxis_ and aligns each one separately on the other axis.
 * SetLayout runs LayOutAcross and then LayOutAlong, while Total answers the size queries from the
 * same child sizes. On an axis the group controls, it works from layout sizes and sets the result;
 * elsewhere it reads the child's own size and only positions it.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/assets/Registration.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child, int axis) const {
    return Controls(axis) ? LayoutUtility::GetPreferredSize(child, axis) : child.size()[axis];
}

// Along the main axis the sizes and gaps add up; across it the largest child decides. The minimum
// matters only on a controlled axis, since other children keep their current size.
float HorizontalOrVerticalLayoutGroup::Total(int axis, bool minimum) const {
    const std::vector<RectTransform*> children = rectChildren();
    float total = PaddingOn(axis);
    if (axis == mainAxis_) {
        for (const RectTransform* c : children)
            total += minimum && Controls(axis) ? LayoutUtility::GetMinSize(*c, axis) : ChildSize(*c, axis);
        // The check is needed because size() is unsigned: with no children, size() - 1 would wrap
        // to a huge number.
        if (!children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    } else {
        float largest = 0.0f;
        for (const RectTransform* c : children)
            largest = std::max(largest, minimum && Controls(axis) ? LayoutUtility::GetMinSize(*c, axis)
                                                                  : ChildSize(*c, axis));
        total += largest;
    }
    return total;
}

float HorizontalOrVerticalLayoutGroup::GetPreferredSize(int axis) const {
    return Total(axis, false);
}
float HorizontalOrVerticalLayoutGroup::GetMinSize(int axis) const {
    return Total(axis, true);
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    if (!rectTransform()) return;
    std::vector<RectTransform*> children = rectChildren();
    if (children.empty()) return;
    // Reverses a local copy, so the order of the children in the hierarchy is untouched.
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    // Axes are 0 and 1, so 1 - mainAxis_ is the other one.
    LayOutAcross(1 - mainAxis_, children);
    LayOutAlong(mainAxis_, children);
}

void HorizontalOrVerticalLayoutGroup::LayOutAlong(int axis, const std::vector<RectTransform*>& children) {
    const float available = rectTransform()->size()[axis] - PaddingOn(axis);
    std::vector<float> sizes;
    float used = spacing * static_cast<float>(children.size() - 1);
    for (const RectTransform* c : children) {
        sizes.push_back(ChildSize(*c, axis));
        used += sizes.back();
    }
    const float spare = available - used;
    float slotExtra = 0.0f;
    // When the children need more than is available they are not shrunk: they keep their sizes and
    // the block overflows.
    if (spare > 0.0f) {
        float flexibleTotal = 0.0f;
        // Forced expansion gives each child a weight of at least 1. With 90 spare and flexible
        // sizes 2 and 0, the weights are 2 and 1, so the children grow by 60 and 30.
        for (const RectTransform* c : children)
            flexibleTotal += std::max(LayoutUtility::GetFlexibleSize(*c, axis), Expands(axis) ? 1.0f : 0.0f);
        if (flexibleTotal > 0.0f && Controls(axis)) {
            for (size_t i = 0; i < children.size(); ++i) {
                float share =
                    std::max(LayoutUtility::GetFlexibleSize(*children[i], axis), Expands(axis) ? 1.0f : 0.0f);
                sizes[i] += spare * share / flexibleTotal;
            }
        } else if (Expands(axis)) {
            // The group may not resize these children, so it widens the slots around them instead:
            // 60 spare over 3 children adds 20 to each slot.
            slotExtra = spare / static_cast<float>(children.size());
        }
    }
    // Measured again after the spare space is shared out, because the alignment offset must be
    // that of the final block.
    float block = spacing * static_cast<float>(children.size() - 1);
    for (float s : sizes)
        block += s + slotExtra;
    float position = StartOffset(axis, block);
    for (size_t i = 0; i < children.size(); ++i) {
        // Inside a widened slot the child sits by the alignment.
        const float inSlot = slotExtra * AlignmentOnAxis(axis);
        // On an axis the group does not control, -1 is passed in place of a size.
        SetChildAlongAxis(*children[i], axis, position + inSlot, Controls(axis) ? sizes[i] : -1.0f);
        position += sizes[i] + slotExtra + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::LayOutAcross(int axis, const std::vector<RectTransform*>& children) {
    const float available = rectTransform()->size()[axis] - PaddingOn(axis);
    for (RectTransform* c : children) {
        float size = ChildSize(*c, axis);
        if (Controls(axis)) {
            const bool expand = Expands(axis) || LayoutUtility::GetFlexibleSize(*c, axis) > 0.0f;
            // An expanding child fills the available space but does not go below its minimum, even
            // if that overflows. The others keep their preferred size.
            size = expand ? std::max(available, LayoutUtility::GetMinSize(*c, axis)) : size;
        }
        SetChildAlongAxis(*c, axis, StartOffset(axis, size), Controls(axis) ? size : -1.0f);
    }
}

ENGINE_REGISTER_COMPONENT(HorizontalOrVerticalLayoutGroup) {
    // The fields shared by both directions are registered here once; the two concrete groups below
    // take them over through Base and add none.
    r.Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}
ENGINE_REGISTER_COMPONENT(HorizontalLayoutGroup) {
    r.Base<HorizontalOrVerticalLayoutGroup>();
}
ENGINE_REGISTER_COMPONENT(VerticalLayoutGroup) {
    r.Base<HorizontalOrVerticalLayoutGroup>();
}

}  // namespace engine
