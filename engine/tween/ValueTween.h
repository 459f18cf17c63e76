#pragma once
// ValueTween<T>: tweens any value reached through a getter and a setter. The getter is read once,
// when the tween starts; the setter is called on every update. Types: float, int, Vector2,
// Vector3, Color, and anything else with TweenValueTraits (T + T, T - T and T * float are enough
// for the default traits). Create them with Tweens::To / Tweens::ToFor (Tweens.h).

#include <cmath>
#include <functional>
#include <utility>

#include "engine/tween/Tween.h"

namespace engine {

template <class T>
struct TweenValueTraits {
    static T Lerp(const T& from, const T& to, float progress) { return from + (to - from) * progress; }
    // `change` repeated `times` times (incremental loops).
    static T Repeat(const T& change, int times) { return change * static_cast<float>(times); }
};

// Integers move in whole steps: the exact value rounded to the nearest integer, halves to even.
template <>
struct TweenValueTraits<int> {
    static int Lerp(int from, int to, float progress) {
        return static_cast<int>(std::nearbyint(from + static_cast<double>(to - from) * progress));
    }
    static int Repeat(int change, int times) { return change * times; }
};

template <class T>
class ValueTween final : public Tween {
public:
    using Getter = InlineFunction<T()>;
    using Setter = InlineFunction<void(T)>;
    using Traits = TweenValueTraits<T>;

    ValueTween(Getter getter, Setter setter, T endValue, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), endArgument_(endValue) {}

protected:
    void Startup() override {
        start_ = getter_ ? getter_() : T{};
        end_ = relative() ? start_ + endArgument_ : endArgument_;
        change_ = end_ - start_;
    }

    void Apply(float progress, int loop) override {
        if (!setter_) return;
        T from = start_;
        T to = end_;
        if (loopType() == LoopType::Incremental && loop > 0) {
            from = start_ + Traits::Repeat(change_, loop);
            to = from + change_;
        }
        // The ends are set exactly, not computed: a tween must land on the value it was given.
        if (progress == 1.0f) {
            setter_(to);
        } else if (progress == 0.0f) {
            setter_(from);
        } else {
            setter_(Traits::Lerp(from, to, progress));
        }
    }

private:
    Getter getter_;
    Setter setter_;
    T endArgument_;
    T start_{};
    T end_{};
    T change_{};
};

}  // namespace engine
