#pragma once
// Tweens of UI values, added to the tween library's Tweens namespace:
//   Fade          a graphic's alpha (Image, RawImage, Text), or a CanvasGroup's alpha;
//   Color         a graphic's colour;
//   FillAmount    an Image's fill amount;
//   AnchorPos / AnchorPosX / AnchorPosY   a RectTransform's anchored position.
// Local moves of a UI transform are the ordinary transform tweens (Tweens::LocalMoveY): moving
// the local position of a RectTransform moves its anchored position with it.
// Each tween is tagged with the object it changes (Tweens::Kill(image) stops it; the anchored
// moves are tagged with the RectTransform, like the transform tweens) and dies silently with it.
// UI that must animate while the game is paused asks for the real clock: .SetUpdate(true).
// A null target gives a dead handle.

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Tweens.h"

namespace engine {
class Graphic;
class Image;
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace engine::Tweens {

TweenHandle Fade(Graphic* graphic, float toAlpha, float duration);
TweenHandle Fade(CanvasGroup* group, float toAlpha, float duration);
TweenHandle Color(Graphic* graphic, const engine::Color& to, float duration);
TweenHandle FillAmount(Image* image, float to, float duration);
TweenHandle AnchorPos(RectTransform* rect, const Vector2& to, float duration);
TweenHandle AnchorPosX(RectTransform* rect, float to, float duration);
TweenHandle AnchorPosY(RectTransform* rect, float to, float duration);

}  // namespace engine::Tweens
