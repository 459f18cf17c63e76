// The in-memory log capture keeps the most recent lines, so a component that logs every frame does
// not grow it for the whole run.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

class LogCaptureTest : public testsupport::RuntimeFixture {};

// Fails every frame, as a broken component would.
class ThrowingUpdate : public Component {
public:
    int frame = 0;
    void Update() override { throw std::runtime_error("broken frame " + std::to_string(++frame)); }
};

TEST_F(LogCaptureTest, KeepsTheNewestLinesUpToItsLimit) {
    LogSystem& logs = runtime().log();
    logs.ClearCaptured();
    const size_t total = LogSystem::kCaptureLimit * 2 + 7;
    for (size_t i = 0; i < total; ++i)
        Debug::Log("line " + std::to_string(i));

    EXPECT_LE(logs.Captured().size(), LogSystem::kCaptureLimit);
    EXPECT_GE(logs.Captured().size(), LogSystem::kCaptureLimit / 2);
    EXPECT_EQ(logs.Captured().size() + logs.DroppedCount(), total) << "every line is kept or counted";
    EXPECT_EQ(logs.Captured().back().text, "line " + std::to_string(total - 1));
    // What is kept is the unbroken tail of what was written.
    EXPECT_EQ(logs.Captured().front().text, "line " + std::to_string(logs.DroppedCount()));
    EXPECT_EQ(logs.Count("line 0"), 0) << "the oldest lines are gone";
}

TEST_F(LogCaptureTest, AnUpdateThatThrowsEveryFrameStaysBounded) {
    GameObject::Create("Broken")->AddComponent<ThrowingUpdate>();
    const int frames = static_cast<int>(LogSystem::kCaptureLimit) + 100;
    Frames(frames);
    EXPECT_LE(log().Captured().size(), LogSystem::kCaptureLimit);
    EXPECT_TRUE(log().Contains("broken frame " + std::to_string(frames)));
}

}  // namespace
