#pragma once
// A toast telling that no rewarded video is ready: it fades in, waits, then drifts up while it
// fades out, and hides itself (3 s in all).

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace OrbToolKit {

class ToastNoVideo : public engine::Component {
public:
    engine::Ref<engine::Image> bg;
    engine::Ref<engine::Text> text;
    // Seconds of the drift and the fade-out.
    static constexpr float duration = 1.5f;

    void StartShow(std::string_view showText);
};

}  // namespace OrbToolKit
