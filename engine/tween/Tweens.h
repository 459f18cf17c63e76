#pragma once
// Tweens: creating and stopping tweens. One include gives the whole library: value tweens
// (this file), transform tweens (TransformTweens.h), sequences (Sequence.h) and easing (Ease.h).
//
//     Tweens::Move(transform(), target, 0.3f)
//         .SetEase(Ease::Linear)
//         .OnComplete(WeakCall(this, &Cat::OnArrived));   // nothing happens once the cat is gone
//     Tweens::Float(0.0f, 1.0f, 7.0f, [ref](float v) { ... });
//     Tweens::Kill(transform());       // every tween tagged with that transform
//
// Every tween belongs to the current Runtime and plays from the next tween update of the frame
// (after invokes and routines, before LateUpdate). The handle returned is weak (TweenHandle.h).
//
// Adding a target from another layer. A tween of something that lives in a component is a
// getter/setter pair plus the component as owner:
//
//     namespace engine::Tweens {   // in the other layer's own header and source file
//     inline TweenHandle Move(Rigidbody* body, const Vector3& to, float duration) {
//         Ref<Rigidbody> ref(body);
//         return ToFor(ref, [ref] { return ref->position(); },
//                      [ref](Vector3 p) { if (ref) ref->MovePosition(p); }, to, duration);
//     }
//     }
//
// ToFor links the tween to the owner (killed silently once the owner is destroyed) and tags it
// with the owner as target, so Tweens::Kill(body) finds it while Tweens::Kill(body->transform())
// does not. Use SetTarget / SetLink on the handle to tag or link differently. A tween kind that
// is more than a value (a path, a rotation with modes) derives from Tween and is handed to
// TweenSystem::Add.

#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenMemory.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/ValueTween.h"

namespace engine::Tweens {

// The ease new tweens get (sequences excepted: they default to Linear). Every new Runtime resets
// it to OutQuad.
inline Ease defaultEase = Ease::OutQuad;

// A tween of any value through a getter (read once, when the tween starts) and a setter (called
// on every update). T is taken from `endValue`: write 1.0f, not 1, for a float.
template <class T>
TweenHandle To(typename ValueTween<T>::Getter getter, typename ValueTween<T>::Setter setter, T endValue,
               float duration) {
    return TweenSystem::Current().Add(
        MakeTween<ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration));
}

// As To, for a value that belongs to `owner`: the tween is tagged with the owner (Kill(owner)
// finds it) and dies silently when the owner is destroyed. A null owner gives a dead handle.
template <class T>
TweenHandle ToFor(Ref<Object> owner, typename ValueTween<T>::Getter getter,
                  typename ValueTween<T>::Setter setter, T endValue, float duration) {
    Object* object = owner.Get();
    if (!object) return {};
    return To<T>(std::move(getter), std::move(setter), endValue, duration).SetTarget(object).SetLink(object);
}

// A value from `from` to `to`, passed to `onUpdate` on every update (nothing is read back).
TweenHandle Float(float from, float to, float duration, std::function<void(float)> onUpdate);
TweenHandle Int(int from, int to, float duration, std::function<void(int)> onUpdate);

// A new, empty sequence (Sequence.h).
engine::Sequence Sequence();

// Kill every tween tagged with `target` (or with `id`); with `complete` each jumps to its end
// first. Tweens inside sequences go with their sequence. Return how many were killed.
int Kill(const Object* target, bool complete = false);
template <class T>
int Kill(const Ref<T>& target, bool complete = false) {
    return Kill(static_cast<const Object*>(target.Get()), complete);
}
int Kill(std::string_view id, bool complete = false);
int KillAll(bool complete = false);

// Whether an active tween is tagged with `target` (or `id`); paused tweens count.
bool IsTweening(const Object* target);
bool IsTweening(std::string_view id);

}  // namespace engine::Tweens
