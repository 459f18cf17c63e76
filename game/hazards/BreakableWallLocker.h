#pragma once
// BreakableWallLocker: a marker on the things the cat's food power clears away (a lock that keeps a
// breakable wall shut, for example). It has no behaviour of its own.

#include "engine/core/Component.h"

namespace game {

class BreakableWallLocker : public engine::Component {
public:
    // Hides the object of every active locker in the scene (the food power).
    static void HideAll();
};

}  // namespace game
