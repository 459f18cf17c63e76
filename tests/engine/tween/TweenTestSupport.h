#pragma once
// Shared set-up of the tween tests: a fresh Runtime, objects to animate, and a recorder of
// callback events tagged with the frame they happened in.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/tween/Tweens.h"
#include "support/RuntimeFixture.h"

namespace tweentest {

// Where a direction points, to 1e-4: rotations are compared by what they do to the forward axis.
inline void ExpectDirection(const engine::Vector3& actual, const engine::Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << "y";
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << "z";
}

class TweenTest : public testsupport::RuntimeFixture {
protected:
    engine::Transform* MakeObject(const std::string& name = "Object",
                                  const engine::Vector3& position = engine::Vector3::zero) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go->transform();
    }

    // Plays `seconds` in frames of at most `frame` seconds. The engine clamps a game-clock frame to
    // 0.25 s (a long pause is not replayed), so a longer span takes several frames.
    void Play(double seconds, double frame = 0.25) {
        for (double played = 0; played + 1e-9 < seconds; played += frame)
            Step(std::min(frame, seconds - played));
    }

    // Records "<frame>:<event>", the frame being Time::frameCount() when the event happened.
    std::function<void()> Record(const std::string& event) {
        return [this, event] { events.push_back(std::to_string(engine::Time::frameCount()) + ":" + event); };
    }

    std::vector<std::string> events;
};

}  // namespace tweentest
