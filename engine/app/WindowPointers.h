#pragma once
// How the window's mouse and fingers become the engine's pointers, apart from SDL so it can be
// tested: window points (origin top-left, in window units) to logical screen pixels (origin
// bottom-left) through the letterboxed viewport, and the pointer id each finger gets.

#include <cstdint>
#include <map>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

struct WindowGeometry {
    Vector2 windowSize;    // window units (what mouse events report)
    Vector2 drawableSize;  // pixels (larger on high-density displays)
    Rect viewport;         // where the logical screen is drawn, drawable pixels, origin bottom-left
    Vector2 screenSize;    // the logical screen

    Vector2 ToScreen(Vector2 windowPoint) const;
};

// The mouse is pointer 0. The first finger is pointer 0 too when the mouse button is up; every
// other finger takes the lowest id nobody holds. Ids are given back when the finger lifts.
class FingerPointers {
public:
    // The pointer of a finger going down; -1 when that finger is already down.
    int Down(int64_t finger, bool mouseDown);
    // The pointer a finger holds, or -1.
    int Find(int64_t finger) const;
    // Frees the finger's pointer and returns it, or -1.
    int Up(int64_t finger);
    void Clear() { fingers_.clear(); }

private:
    std::map<int64_t, int> fingers_;
};

}  // namespace engine
