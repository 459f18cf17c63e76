#pragma once
// CanvasMatch: fits a UI canvas to the screen's shape. On a tablet-like screen (width / height
// above 0.65) its scaler matches the height, on a phone the width, so the reference layout is never
// cut off. With `fetchCamera` the canvas is bound to the main camera each time it is enabled; with
// `keepAcrossScenes` its object survives scene loads.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
class CanvasScaler;
}  // namespace engine

namespace game {

class CanvasMatch : public engine::Component {
public:
    static constexpr float kTabletRatio = 0.65f;

    bool fetchCamera = false;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::CanvasScaler> canvasScaler;
    bool keepAcrossScenes = false;

    // Screen width / height > 0.65, asked now.
    static bool IsIpad();

    void Awake() override;
    void OnEnable() override;
};

}  // namespace game
