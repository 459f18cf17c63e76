/*
 * Plays the toast as a chain of tweens: both fade-ins start together, the end of the text's
 * fade-in starts the delayed drift, and the start of the drift launches both fade-outs. The end of
 * the drift switches the object off. StartShow may be called again at any point, because it first
 * stops the tweens and resets colours and position.
 */
#include "toolkit/common/ToastNoVideo.h"

#include <string>

#include "engine/assets/Registration.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"

namespace OrbToolKit {

namespace Tweens = engine::Tweens;
using engine::Color;
using engine::Ease;
using engine::Ref;

namespace {
constexpr float kFadeInSeconds = 0.5f;
constexpr float kBackgroundAlpha = 0.8f;
constexpr float kHoldSeconds = 1.0f;
constexpr float kStartY = 200.0f;
constexpr float kEndY = 600.0f;
}  // namespace

void ToastNoVideo::StartShow(std::string_view showText) {
    if (!bg || !text) {
        engine::Debug::LogError("ToastNoVideo on '" + name() +
                                "': bg or text is not set; the toast cannot show");
        return;
    }
    gameObject()->SetActive(true);
    // The three targets cover the fades of the background, its move and the fades of the text. A
    // tween left over from an earlier toast would go on changing the values reset below.
    Tweens::Kill(bg.Get());
    Tweens::Kill(bg->transform());
    Tweens::Kill(text.Get());

    bg->color = Color(0, 0, 0, 0);
    text->text = std::string(showText);
    text->color = Color(1, 1, 1, 0);
    bg->transform()->SetLocalPosition(engine::Vector3(0, kStartY, 0));

    Tweens::Fade(bg.Get(), kBackgroundAlpha, kFadeInSeconds).SetEase(Ease::Linear);
    // The callbacks run in later frames, when the toast may be gone, so they hold a Ref they can
    // test instead of a bare this.
    Ref<ToastNoVideo> self(this);
    Tweens::Fade(text.Get(), 1.0f, kFadeInSeconds).SetEase(Ease::Linear).OnComplete([self] {
        if (!self || !self->bg || !self->text) return;
        Tweens::LocalMoveY(self->bg->transform(), kEndY, duration)
            .SetDelay(kHoldSeconds)
            .SetEase(Ease::Linear)
            .OnStart([self] {
                // Checked again because the hold time has passed since the previous callback.
                if (!self || !self->bg || !self->text) return;
                Tweens::Fade(self->bg.Get(), 0.0f, duration);
                Tweens::Fade(self->text.Get(), 0.0f, duration);
            })
            .OnComplete([self] {
                if (self) self->gameObject()->SetActive(false);
            });
    });
}

ENGINE_REGISTER_COMPONENT(ToastNoVideo) {
    r.Field("bg", &ToastNoVideo::bg).Field("text", &ToastNoVideo::text);
}

}  // namespace OrbToolKit
