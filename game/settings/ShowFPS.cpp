#include "game/settings/ShowFPS.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Registration.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace game {

void ShowFPS::Update() {
    const float frame = engine::Time::unscaledDeltaTime();
    const float next = deltaTime + (frame - deltaTime) * kSmoothing;
    // Once the step is too small to change a float the average would sit a hair short of a steady
    // frame time for ever, and the ceiling would read one frame per second too many (31 at a
    // steady 30): it has converged, so take the frame time itself.
    deltaTime = next == deltaTime ? frame : next;

    // Before the first real frame the rate is unbounded; min first, so the cast stays in range.
    const float rate = deltaTime > 0.0f ? std::ceil(1.0f / deltaTime) : static_cast<float>(kMaxShown);
    const int shown = static_cast<int>(std::min(rate, static_cast<float>(kMaxShown)));
    if (engine::Text* label = fpsText.Get()) label->text = "Fps: " + std::to_string(shown);
}

ENGINE_REGISTER_COMPONENT(ShowFPS) {
    r.Field("fpsText", &ShowFPS::fpsText).Field("deltaTime", &ShowFPS::deltaTime);
}

}  // namespace game
