/*
 * Builds animated test objects and logs the animation events they receive. The handlers that the
 * test controllers name end in Receive, which appends to one list in delivery order, and the query
 * methods read that list without changing it. MakeAnimator adds the receiver and the Animator to a
 * new object, then assigns the loaded controller.
 */
#include "AnimatorTestSupport.h"

#include <gtest/gtest.h>

#include "engine/assets/Registration.h"

using namespace engine;

namespace animtest {

ENGINE_REGISTER_COMPONENT(EventReceiver) {
    r.Method("Tick", &EventReceiver::Tick)
        .Method("Begin", &EventReceiver::Begin)
        .Method("End", &EventReceiver::End)
        .Method("OnCatCatched", &EventReceiver::OnCatCatched)
        .Method("EnableWallCheck", &EventReceiver::EnableWallCheck)
        .Method("SpawnTankBullet", &EventReceiver::SpawnTankBullet);
}

void EventReceiver::Receive(const std::string& function) {
    // Looked up on every call, so a receiver without an Animator beside it still records, with an
    // empty state name.
    const Animator* animator = GetComponent<Animator>();
    calls.push_back(
        {function, Time::time(), Time::unscaledTime(), animator ? animator->GetCurrentStateName() : ""});
    if (onCall) onCall(function);
}

std::vector<float> EventReceiver::GameTimesOf(std::string_view function) const {
    std::vector<float> times;
    for (const Call& call : calls)
        if (call.function == function) times.push_back(call.gameTime);
    return times;
}

int EventReceiver::CountOf(std::string_view function) const {
    int count = 0;
    for (const Call& call : calls)
        count += call.function == function;
    return count;
}

std::vector<std::string> EventReceiver::Sequence() const {
    std::vector<std::string> out;
    for (const Call& call : calls)
        out.push_back(call.function);
    return out;
}

Animator* AnimatorFixture::MakeAnimator(std::string_view controllerName, std::string_view path) {
    Transform* parent = nullptr;
    std::string_view name = path;
    // Splits at the last slash: "Police/Model" creates "Police" first and passes its transform as
    // the parent of "Model".
    if (size_t slash = path.rfind('/'); slash != std::string_view::npos) {
        parent = GameObject::Create(std::string(path.substr(0, slash)))->transform();
        name = path.substr(slash + 1);
    }
    GameObject* object = GameObject::Create(std::string(name), parent);
    object->AddComponent<EventReceiver>();
    Animator* animator = object->AddComponent<Animator>();
    animator->controller = Resources::Load<AnimatorController>(controllerName);
    // ASSERT_TRUE cannot be used in a function that returns a value, so a failed load is reported
    // here and the Animator is still returned.
    EXPECT_TRUE(animator->controller) << "test controller '" << controllerName << "' did not load";
    return animator;
}

}  // namespace animtest
