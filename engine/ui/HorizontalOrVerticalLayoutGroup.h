#pragma once
// A layout group that lines its children up along one axis with `spacing` between them.
// childControlWidth/Height: the group sets the children's size on that axis (from their
// preferred sizes); childForceExpandWidth/Height: spare room is shared out (to the sizes when
// controlled, to the slots the children are aligned in otherwise).

#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool reverseArrangement = false;

    void SetLayout() override;
    float GetPreferredSize(int axis) const override;
    float GetMinSize(int axis) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(int mainAxis) : mainAxis_(mainAxis) {}

private:
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    float ChildSize(const RectTransform& child, int axis) const;
    float Total(int axis, bool minimum) const;
    void LayOutAlong(int axis, const std::vector<RectTransform*>& children);
    void LayOutAcross(int axis, const std::vector<RectTransform*>& children);

    int mainAxis_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(0) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(1) {}
};

}  // namespace engine
