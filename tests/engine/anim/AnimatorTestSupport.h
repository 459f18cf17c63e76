#pragma once
// Shared by the animator tests: a Runtime whose assets folder is tests/engine/anim/data, and a
// component that records the animation events its object receives.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "support/RuntimeFixture.h"

namespace animtest {

// Records the animation events its object receives (registered for prefabs, with its methods).
class EventReceiver : public engine::Component {
public:
    struct Call {
        std::string function;
        float gameTime;
        float realTime;
        std::string state;  // the Animator's state while the event is delivered
    };
    std::vector<Call> calls;
    // Runs after each call is recorded (to call back into the Animator from a handler).
    std::function<void(const std::string&)> onCall;

    // The methods the test controllers' events name.
    void Tick() { Receive("Tick"); }
    void Begin() { Receive("Begin"); }
    void End() { Receive("End"); }
    void OnCatCatched() { Receive("OnCatCatched"); }
    void EnableWallCheck() { Receive("EnableWallCheck"); }
    void SpawnTankBullet() { Receive("SpawnTankBullet"); }

    void Receive(const std::string& function);
    std::vector<float> GameTimesOf(std::string_view function) const;
    int CountOf(std::string_view function) const;
    std::vector<std::string> Sequence() const;
};

class AnimatorFixture : public testsupport::RuntimeFixture {
protected:
    AnimatorFixture() : RuntimeFixture(Options()) {}

    static engine::RuntimeOptions Options() {
        engine::RuntimeOptions options;
        options.assetsDir = std::filesystem::path(CATGETAWAY_SOURCE_DIR) / "tests/engine/anim/data";
        return options;
    }

    // An active object `path` ("Police/Model" makes a parent) with an EventReceiver and an
    // Animator playing the named test controller.
    engine::Animator* MakeAnimator(std::string_view controllerName, std::string_view path = "Model");

    static EventReceiver& ReceiverOf(engine::Animator* animator) {
        return *animator->GetComponent<EventReceiver>();
    }
};

}  // namespace animtest
