#pragma once
// A component that limits where the pointer can hit the graphics below it (masks). Pointer
// routing asks every filter on the hit graphic's object and above.

#include "engine/math/Vector2.h"

namespace engine {

class IRaycastFilter {
public:
    virtual ~IRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint) const = 0;
};

}  // namespace engine
