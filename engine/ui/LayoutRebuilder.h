#pragma once
// Runs the layout of a UI subtree at once (size fitters and groups, children before parents,
// twice so that sizes set by a parent reach the grandchildren), instead of waiting for the next
// LateUpdate.

namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    static void ForceRebuildLayoutImmediate(RectTransform* root);
};

}  // namespace engine
