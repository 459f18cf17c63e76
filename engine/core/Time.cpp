/*
 * The static calls go through T() to the Time object held by the current Runtime and read or write
 * its fields directly. The clocks are not advanced here.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

static Time& T() {
    return Runtime::Current().time();
}

float Time::time() {
    // The clock is kept as double and narrowed only on return; past 131072 seconds a float moves
    // in steps of 1/64 second.
    return static_cast<float>(T().gameTime);
}
double Time::timeAsDouble() {
    return T().gameTime;
}
float Time::unscaledTime() {
    return static_cast<float>(T().realTime);
}
double Time::unscaledTimeAsDouble() {
    return T().realTime;
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(T().realTime);
}
float Time::deltaTime() {
    return T().inFixedStep ? kFixedDeltaTime : T().frameDelta;
}
float Time::unscaledDeltaTime() {
    return T().unscaledFrameDelta;
}
float Time::fixedDeltaTime() {
    return kFixedDeltaTime;
}
float Time::fixedTime() {
    return static_cast<float>(T().fixedGameTime);
}
float Time::timeScale() {
    return T().scale;
}
void Time::SetTimeScale(float scale) {
    // With the arguments in this order, a NaN scale also becomes 0.
    T().scale = std::max(0.0f, scale);
}
int Time::frameCount() {
    return T().frames;
}
bool Time::inFixedTimeStep() {
    return T().inFixedStep;
}
int Time::targetFrameRate() {
    return T().targetFps;
}
void Time::SetTargetFrameRate(int fps) {
    T().targetFps = fps;
}
int Time::vSyncCount() {
    return T().vSync;
}
void Time::SetVSyncCount(int count) {
    T().vSync = count;
}

}  // namespace engine
