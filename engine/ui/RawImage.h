#pragma once
// RawImage: a texture (a named asset, or a render texture's name) drawn in a rectangle; uvRect
// picks the part of the texture shown.

#include <string>

#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    std::string texture;
    Rect uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
