#pragma once
// The game clock (scaled by timeScale), the real clock (unscaled) and frame counters of the
// current Runtime. Headless runs simulate both clocks; they advance only with Runtime::Step.

#include <cstdint>

namespace engine {

class Time {
public:
    // Static facade over the current Runtime's clocks.
    static float time();  // game clock, seconds since start
    static double timeAsDouble();
    static float unscaledTime();  // real clock, seconds since start
    static double unscaledTimeAsDouble();
    static float realtimeSinceStartup();  // same as unscaledTime
    static float deltaTime();             // game seconds of this frame (fixedDeltaTime inside FixedUpdate)
    static float unscaledDeltaTime();     // real seconds of this frame
    static float fixedDeltaTime();        // 0.02
    static float fixedTime();             // game clock at the current fixed step
    static float timeScale();
    static void SetTimeScale(float scale);  // clamped to >= 0
    static int frameCount();                // frames begun since start
    static bool inFixedTimeStep();
    // Target frame rate and vertical-sync count as the game asked for them (the windowed loop
    // honours them; headless runs record them).
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int vSyncCount();
    static void SetVSyncCount(int count);

    // State, owned by the Runtime.
    double gameTime = 0;
    double realTime = 0;
    double fixedGameTime = 0;
    float frameDelta = 0;
    float unscaledFrameDelta = 0;
    float scale = 1;
    int frames = 0;
    bool inFixedStep = false;
    int targetFps = -1;
    int vSync = 1;
    static constexpr float kFixedDeltaTime = 0.02f;
};

}  // namespace engine
