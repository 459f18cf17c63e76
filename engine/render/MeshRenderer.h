#pragma once
// MeshRenderer: draws its object's MeshFilter mesh with its material (see Renderer).

#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {};

}  // namespace engine
