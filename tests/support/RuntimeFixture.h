#pragma once
// A fresh headless Runtime per test: simulated clocks, a temporary data folder, log captured.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Core.h"

namespace testsupport {

class RuntimeFixture : public ::testing::Test {
protected:
    // Fixtures that need other options (an assets folder of test data) pass them up:
    // `MyTest() : RuntimeFixture(Options()) {}`.
    explicit RuntimeFixture(engine::RuntimeOptions options = {})
        : runtime_(std::make_unique<engine::Runtime>(std::move(options))) {}

    engine::Runtime& runtime() { return *runtime_; }
    void Step(double dt = 1.0 / 60.0) { runtime_->Step(dt); }
    void RunFor(double seconds) { runtime_->RunFor(seconds); }
    void Frames(int n) { runtime_->RunFrames(n); }
    const engine::LogSystem& log() { return runtime_->log(); }

private:
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace testsupport
