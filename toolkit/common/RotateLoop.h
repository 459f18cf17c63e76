#pragma once
// Turns a rect transform about its z axis for ever: the loading popup's spinner.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class RectTransform;
}

namespace OrbToolKit {

class RotateLoop : public engine::Component {
public:
    engine::Ref<engine::RectTransform> rectComponent;
    // Degrees per second; negative turns clockwise.
    float rotateSpeed = -200;

    void Update() override;
};

}  // namespace OrbToolKit
