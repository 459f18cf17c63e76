#pragma once
// The sizes layout code works with, per axis (0 = width, 1 = height):
//   preferred: a LayoutElement's preferred size, else what a layout group on the object needs for
//              its children, else 0 (text and sprite sizes are the renderer's, not known here);
//   min:       a LayoutElement's min size, else a layout group's minimum, else 0;
//   flexible:  a LayoutElement's flexible size, else 0.

namespace engine {

class RectTransform;

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rect, int axis);
    static float GetPreferredSize(const RectTransform& rect, int axis);
    static float GetFlexibleSize(const RectTransform& rect, int axis);
    // Whether a LayoutElement or a layout group on the object says what size it wants.
    static bool HasLayoutInfo(const RectTransform& rect);
    // Active children that take part in layout (not ignoring it).
    static bool TakesPartInLayout(const RectTransform& rect);
};

}  // namespace engine
