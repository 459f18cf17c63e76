#include "engine/ui/ContentSizeFitter.h"

#include "engine/assets/Registration.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::SetLayoutSize() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    // Without a layout group or element there is nothing to measure: keep the size.
    if (!rt || !LayoutUtility::HasLayoutInfo(*rt)) return;
    const FitMode modes[2] = {horizontalFit, verticalFit};
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) continue;
        // Measure what the content needs, not this object's own preferred size.
        const float size = modes[axis] == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                           : LayoutUtility::GetPreferredSize(*rt, axis);
        if (rt->size()[axis] != size) rt->SetSizeWithCurrentAnchors(axis, size);
    }
}

void ContentSizeFitter::OnEnable() {
    SetLayoutSize();
}
void ContentSizeFitter::LateUpdate() {
    SetLayoutSize();
}

ENGINE_REGISTER_COMPONENT(ContentSizeFitter) {
    r.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace engine
