#pragma once
// A fresh headless Runtime per test: simulated clocks, a temporary data folder, log captured.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Core.h"

namespace testsupport {

class RuntimeFixture : public ::testing::Test {
protected:
    RuntimeFixture() : runtime_(std::make_unique<engine::Runtime>(MakeOptions())) {}
    // MakeOptions runs inside this base's constructor, where an override is not yet seen: fixtures
    // that need other options (an assets folder of test data) pass them here.
    explicit RuntimeFixture(engine::RuntimeOptions options)
        : runtime_(std::make_unique<engine::Runtime>(std::move(options))) {}
    virtual engine::RuntimeOptions MakeOptions() { return {}; }

    engine::Runtime& runtime() { return *runtime_; }
    void Step(double dt = 1.0 / 60.0) { runtime_->Step(dt); }
    void RunFor(double seconds) { runtime_->RunFor(seconds); }
    void Frames(int n) { runtime_->RunFrames(n); }
    const engine::LogSystem& log() { return runtime_->log(); }

private:
    std::unique_ptr<engine::Runtime> runtime_;
};

}  // namespace testsupport
