/*
 * Chooses once, at creation, whether the canvas scales by width or by height, and on each enabling
 * can bind the canvas found in Awake to the current main camera.
 */
#include "game/popups/CanvasMatch.h"

#include "engine/assets/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

// A 1536 x 2048 screen gives 0.75 and counts as a tablet, 1080 x 1920 gives 0.56 and does not. The
// casts keep the fraction that integer division would drop, and a zero height answers false before
// the division.
bool CanvasMatch::IsIpad() {
    const int height = engine::Screen::height();
    return height > 0 &&
           static_cast<float>(engine::Screen::width()) / static_cast<float>(height) > kTabletRatio;
}

void CanvasMatch::Awake() {
    if (keepAcrossScenes) engine::Object::DontDestroyOnLoad(gameObject());
    _canvas = GetComponent<engine::Canvas>();
    canvasScaler = GetComponent<engine::CanvasScaler>();
    if (engine::CanvasScaler* scaler = canvasScaler.Get())
        scaler->matchWidthOrHeight = IsIpad() ? 1.0f : 0.0f;
}

void CanvasMatch::OnEnable() {
    if (!fetchCamera) return;
    engine::Canvas* canvas = _canvas.Get();
    if (!canvas) return;
    canvas->worldCamera = engine::Camera::main();
    canvas->planeDistance = 10.0f;
    canvas->sortingLayerName = "UI";
}

ENGINE_REGISTER_COMPONENT(CanvasMatch) {
    r.Field("fetchCamera", &CanvasMatch::fetchCamera)
        .Field("keepAcrossScenes", &CanvasMatch::keepAcrossScenes);
}

}  // namespace game
