#pragma once
// LayoutGroup: the base of the groups that place their active children (HorizontalLayoutGroup,
// VerticalLayoutGroup, GridLayoutGroup). Children are placed from the group's top-left corner
// inside `padding`, and the block of children is aligned by `childAlignment`. A group re-places
// its children every LateUpdate (and when enabled); LayoutRebuilder does it at once.
// A child placed by a group has its anchors moved to the group's top-left corner on the axes the
// group controls.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Places the children now.
    virtual void SetLayout() = 0;
    // What the group needs on an axis for its children as they are.
    virtual float GetPreferredSize(int axis) const = 0;
    virtual float GetMinSize(int axis) const = 0;

    void OnEnable() override;
    void LateUpdate() override;

    RectTransform* rectTransform() const;
    std::vector<RectTransform*> rectChildren() const;

protected:
    // 0 at the start edge (left, top), 0.5 in the middle, 1 at the end edge (right, bottom).
    float AlignmentOnAxis(int axis) const;
    // Offset from the start edge of a block of `requiredSpace` on `axis`.
    float StartOffset(int axis, float requiredSpace) const;
    // Puts `child` at `position` from the group's start edge on `axis`; `size` < 0 keeps its size.
    static void SetChildAlongAxis(RectTransform& child, int axis, float position, float size);
    float PaddingOn(int axis) const {
        return static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    }
    float PaddingStart(int axis) const { return static_cast<float>(axis == 0 ? padding.left : padding.top); }
};

}  // namespace engine
