#pragma once
// Shadow: a darker copy of the graphic on the same object, drawn beneath it `effectDistance` away
// (canvas units, x right and y up), so light text stays readable over a light level. With
// useGraphicAlpha the copy fades with the graphic.

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

class Shadow : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;
};

}  // namespace engine
