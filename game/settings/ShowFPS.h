#pragma once
// ShowFPS: a frame-rate label. Each frame the smoothed frame time moves a tenth of the way toward
// the real frame time, and the label reads "Fps: " + min(ceil(1 / deltaTime), 60).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class ShowFPS : public engine::Component {
public:
    engine::Ref<engine::Text> fpsText;
    // Smoothed frame time in seconds (real clock, so a paused game still shows its frame rate).
    float deltaTime = 0.0f;

    static constexpr float kSmoothing = 0.1f;
    static constexpr int kMaxShown = 60;

    void Update() override;
};

}  // namespace game
