#pragma once
// SkinProgressCover: the dark cover over the progress popup's skin preview that draws the bar's
// points. The level UI moves the progress mask (ManagerUI::maskTransformSkin) by a fraction of a
// unit per point and hides it when the bar is full; the cover reads that position every frame and
// covers the part of the preview the bar has not reached yet, from the top down, so the skin shows
// in colour from its feet up as the points rise, and whole once the mask is hidden.
//
// Put it on a RectMask2D object stretched over the top of the preview (pivot at its top edge)
// whose child is the preview's picture drawn as a silhouette; the cover only sets its own height.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

namespace game {

class SkinProgressCover : public engine::Component {
public:
    engine::Ref<engine::Transform> mask;  // the level UI's progress mask (read only)

    // Points the mask stands for, 0..100; 100 when it is hidden or missing.
    float Points() const;
    void LateUpdate() override;
};

}  // namespace game
