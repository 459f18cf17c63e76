/*
 * Forwards the non-template tween calls to the current TweenSystem. Float and Int go through To as
 * value tweens, Sequence adds an empty sequence and returns a handle to it, and the kill and query
 * calls by object look tweens up by the object's id.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/StaticRegistry.h"

namespace engine::Tweens {

ENGINE_RESET_STATIC(defaultEase, Ease::OutQuad);

namespace {

// A value that runs from `from` to `to` and only reports itself.
template <class T>
TweenHandle Virtual(T from, T to, float duration, std::function<void(T)> onUpdate) {
    // The getter just returns the captured start, so nothing outside is read. For Int from 0 to
    // 10, progress 0.25 computes 2.5 and passes 2.
    return To<T>([from] { return from; }, std::move(onUpdate), to, duration);
}

}  // namespace

TweenHandle Float(float from, float to, float duration, std::function<void(float)> onUpdate) {
    return Virtual<float>(from, to, duration, std::move(onUpdate));
}

TweenHandle Int(int from, int to, float duration, std::function<void(int)> onUpdate) {
    return Virtual<int>(from, to, duration, std::move(onUpdate));
}

engine::Sequence Sequence() {
    auto sequence = MakeTween<SequenceTween>();
    TweenSystem::Current().Add(sequence);
    return engine::Sequence(sequence);
}

int Kill(const Object* target, bool complete) {
    // A null target matches nothing, so the result is 0.
    if (!target) return 0;
    return TweenSystem::Current().KillTarget(target->id(), complete);
}

int Kill(std::string_view id, bool complete) {
    return TweenSystem::Current().KillId(id, complete);
}

int KillAll(bool complete) {
    return TweenSystem::Current().KillAll(complete);
}

bool IsTweening(const Object* target) {
    return target && TweenSystem::Current().IsTweening(target->id());
}

bool IsTweening(std::string_view id) {
    return TweenSystem::Current().IsTweening(id);
}

}  // namespace engine::Tweens
