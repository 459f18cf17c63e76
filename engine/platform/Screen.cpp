/*
 * Forwards the static Screen calls to the ScreenState reached through PlatformServices::Current().
 * No size or setting is kept here, so clamping and defaults are ScreenState's work.
 */
#include "engine/platform/Screen.h"

#include "engine/platform/PlatformServices.h"

namespace engine {
namespace {

// Asks for Current() on every call and keeps no reference, so a change of the current services
// shows at the next call.
ScreenState& State() {
    return PlatformServices::Current().screen();
}

}  // namespace

int Screen::width() {
    return State().width();
}
int Screen::height() {
    return State().height();
}
Rect Screen::safeArea() {
    return State().safeArea();
}
float Screen::dpi() {
    return State().dpi();
}
int Screen::sleepTimeout() {
    return State().sleepTimeout();
}
void Screen::SetSleepTimeout(int timeout) {
    State().SetSleepTimeout(timeout);
}
void Screen::SetResolution(int width, int height) {
    State().SetResolution(width, height);
}
void Screen::SetSafeArea(const Rect& area) {
    State().SetSafeArea(area);
}
void Screen::ClearSafeArea() {
    State().ClearSafeArea();
}
void Screen::SetDpi(float dpi) {
    State().SetDpi(dpi);
}

}  // namespace engine
