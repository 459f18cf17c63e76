#pragma once
// The floor plan the vision and level benchmarks share, so their figures compare: a 60 x 40 floor,
// three rows of ten walls of assorted lengths and angles, and two rows of five guard positions
// between them, each turned its own way. Bigger levels repeat the plan side by side along X, one
// tile per ten guards.

#include <vector>

#include "engine/core/Core.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"

namespace benchlayout {

constexpr int kGuards = 10;
constexpr int kWalls = 30;
constexpr float kTilePitch = 64.0f;  // the floor is 60 wide

inline engine::Vector3 TileOffset(int tile) {
    return {kTilePitch * static_cast<float>(tile), 0, 0};
}

inline engine::GameObject* Box(const char* name, const char* layer, const engine::Vector3& position,
                               const engine::Vector3& size, float yaw = 0) {
    using namespace engine;
    GameObject* go = GameObject::Create(name);
    go->SetLayer(LayerMask::NameToLayer(layer));
    go->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, yaw, 0));
    go->AddComponent<BoxCollider>()->SetSize(size);
    return go;
}

// The ground and the thirty walls of one tile, in order (wall 14 is the middle row's centre).
inline std::vector<engine::GameObject*> BuildFloorAndWalls(int tile = 0) {
    const engine::Vector3 offset = TileOffset(tile);
    Box("Ground", "Ground", offset + engine::Vector3(0, -0.5f, 0), {60, 1, 40});
    std::vector<engine::GameObject*> walls;
    for (int j = 0; j < kWalls; ++j) {
        const float x = -19.0f + static_cast<float>(j % 10) * 4.2f;
        const float z = -9.0f + static_cast<float>(j / 10) * 9.0f;
        walls.push_back(Box("Wall", "Wall", offset + engine::Vector3(x, 1, z),
                            {2.5f + static_cast<float>(j % 3), 2, 0.4f}, static_cast<float>((j * 23) % 180)));
    }
    return walls;
}

// Guard i stands in tile i / 10.
inline engine::Vector3 GuardPosition(int i) {
    const int k = i % kGuards;
    return TileOffset(i / kGuards) +
           engine::Vector3(-16.0f + static_cast<float>(k % 5) * 8.0f, 0, k < 5 ? -4.5f : 4.5f);
}
inline engine::Quaternion GuardHeading(int i) {
    return engine::Quaternion::Euler(0, 36.0f * static_cast<float>(i % kGuards) + 10, 0);
}

}  // namespace benchlayout
