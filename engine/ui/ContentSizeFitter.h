#pragma once
// ContentSizeFitter: sizes its own rectangle to what its content needs (the layout group on the
// same object, or a LayoutElement), per axis; with neither it leaves the size alone. Runs every LateUpdate
// and when enabled.

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"

namespace engine {

enum class FitMode { Unconstrained, MinSize, PreferredSize };
ENGINE_ENUM(FitMode, Unconstrained, MinSize, PreferredSize)

class ContentSizeFitter : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutSize();
    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace engine
