#include "NavField.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "engine/core/Core.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/cat/CatMovement.h"
#include "game/cat/FoodItem.h"
#include "game/gadgets/CarEnd.h"
#include "game/gadgets/CatWinCollider.h"
#include "game/gadgets/DoorOpenChecker.h"
#include "game/gadgets/HidingBoxItemCollider.h"
#include "game/gadgets/JumpItem.h"
#include "game/gadgets/PortEnterController.h"
#include "game/gadgets/ThroughWallItem.h"
#include "game/hazards/ElectricCollider.h"
#include "game/hazards/ElectricItem.h"
#include "game/hazards/LaserButtonCollider.h"
#include "game/hazards/TankItemCollider.h"
#include "game/skins/TrailItem.h"

namespace levelcheck {

namespace {

// The cat's body: a capsule of radius 0.3 whose middle is 0.4 above the floor.
constexpr float kCatRadius = 0.28f;
constexpr float kCatMiddle = 0.4f;

bool UnderA(const engine::GameObject* object, const std::vector<const engine::GameObject*>& roots) {
    for (const engine::Transform* t = object->transform(); t; t = t->parent())
        for (const engine::GameObject* root : roots)
            if (t->gameObject() == root) return true;
    return false;
}

template <class T>
void AddObjects(std::vector<const engine::GameObject*>& out) {
    for (T* c : engine::FindObjectsOfType<T>())
        out.push_back(c->gameObject());
}

}  // namespace

int NavField::CellIndex(float x, float z) const {
    const int cx = static_cast<int>(std::floor((x - minX_) / kCell));
    const int cz = static_cast<int>(std::floor((z - minZ_) / kCell));
    if (cx < 0 || cz < 0 || cx >= width_ || cz >= depth_) return -1;
    return cz * width_ + cx;
}

void NavField::Build() {
    width_ = depth_ = 0;
    const int ground = engine::LayerMask::NameToLayer("Ground");
    bool any = false;
    float maxX = 0, maxZ = 0;
    for (engine::Collider* c : engine::FindObjectsOfType<engine::Collider>()) {
        if (c->gameObject()->layer() != ground || c->isTrigger() || !c->enabled()) continue;
        const engine::Bounds b = c->bounds();
        if (!any) {
            minX_ = b.min().x, minZ_ = b.min().z, maxX = b.max().x, maxZ = b.max().z;
            any = true;
        }
        minX_ = std::min(minX_, b.min().x), minZ_ = std::min(minZ_, b.min().z);
        maxX = std::max(maxX, b.max().x), maxZ = std::max(maxZ, b.max().z);
    }
    if (!any) return;
    width_ = std::max(1, static_cast<int>(std::ceil((maxX - minX_) / kCell)));
    depth_ = std::max(1, static_cast<int>(std::ceil((maxZ - minZ_) / kCell)));
    const int cells = width_ * depth_;

    game::CatMovement* cat = game::CatMovement::instance.Get();
    const int catLayer = cat ? cat->gameObject()->layer() : engine::LayerMask::NameToLayer("Cat");
    const int police = engine::LayerMask::NameToLayer("Police");
    std::vector<const engine::GameObject*> passable;  // doors open for the cat
    AddObjects<game::DoorOpenChecker>(passable);
    if (cat) passable.push_back(cat->gameObject());

    blocked_.assign(cells, false);
    for (int i = 0; i < cells; ++i) {
        const engine::Vector3 centre(minX_ + (i % width_ + 0.5f) * kCell, kCatMiddle,
                                     minZ_ + (i / width_ + 0.5f) * kCell);
        for (engine::Collider* c : engine::Physics::OverlapSphere(
                 centre, kCatRadius, engine::Physics::AllLayers, engine::QueryTriggerInteraction::Collide)) {
            const engine::GameObject* object = c->gameObject();
            const int layer = object->layer();
            if (layer == ground || layer == police) continue;
            if (c->isTrigger()) {
                if (object->GetComponent<game::ElectricCollider>()) blocked_[i] = true;
            } else if (!engine::Physics::GetIgnoreLayerCollision(catLayer, layer) &&
                       !UnderA(object, passable)) {
                blocked_[i] = true;
            }
            if (blocked_[i]) break;
        }
    }

    // The cells a trigger of `object` covers.
    const auto triggerCells = [this](const engine::GameObject* object) {
        std::vector<int> out;
        for (engine::Collider* c : object->GetComponents<engine::Collider>()) {
            if (!c->isTrigger() || !c->enabled()) continue;
            const engine::Bounds b = c->bounds();
            for (float z = b.min().z - kCatRadius; z <= b.max().z + kCatRadius; z += kCell * 0.5f)
                for (float x = b.min().x - kCatRadius; x <= b.max().x + kCatRadius; x += kCell * 0.5f)
                    if (int cell = CellIndex(x, z);
                        cell >= 0 && std::find(out.begin(), out.end(), cell) == out.end())
                        out.push_back(cell);
        }
        return out;
    };

    links_.assign(cells, {});
    const auto link = [&](const engine::GameObject* pad, const engine::Vector3& to) {
        const int target = CellIndex(to.x, to.z);
        if (target < 0) return;
        for (int cell : triggerCells(pad))
            links_[cell].push_back(target);
    };
    for (game::PortEnterController* p : engine::FindObjectsOfType<game::PortEnterController>())
        if (p->portExitTarget) link(p->gameObject(), p->portExitTarget->position());
    for (game::JumpItem* j : engine::FindObjectsOfType<game::JumpItem>()) {
        for (auto it = j->Path.rbegin(); it != j->Path.rend(); ++it)
            if (*it) {
                link(j->gameObject(), (*it)->position());
                break;
            }
    }

    std::vector<int> goals;
    std::vector<const engine::GameObject*> goalObjects;
    AddObjects<game::CarEnd>(goalObjects);
    AddObjects<game::CatWinCollider>(goalObjects);
    for (const engine::GameObject* g : goalObjects)
        for (int cell : triggerCells(g))
            goals.push_back(cell);
    toGoal_ = Flood(goals);

    std::vector<const engine::GameObject*> gadgets;
    AddObjects<game::HidingBoxItemCollider>(gadgets);
    AddObjects<game::ThroughWallItem>(gadgets);
    AddObjects<game::TankItemCollider>(gadgets);
    AddObjects<game::FoodItem>(gadgets);
    AddObjects<game::TrailItem>(gadgets);
    AddObjects<game::ElectricItem>(gadgets);
    AddObjects<game::LaserButtonCollider>(gadgets);
    AddObjects<game::PortEnterController>(gadgets);
    AddObjects<game::JumpItem>(gadgets);
    std::vector<int> gadgetCells;
    for (const engine::GameObject* g : gadgets)
        for (int cell : triggerCells(g))
            gadgetCells.push_back(cell);
    toGadget_ = Flood(gadgetCells);
}

// Distances from every cell to the nearest source, walking the grid backwards: a step to a
// neighbour (diagonals only past two open sides), or a ride on a portal or jump pad.
std::vector<float> NavField::Flood(const std::vector<int>& sources) const {
    const int cells = width_ * depth_;
    std::vector<float> dist(cells, kUnreachable);
    std::vector<std::vector<int>> reverse(cells);
    for (int from = 0; from < cells; ++from)
        for (int to : links_[from])
            reverse[to].push_back(from);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    for (int s : sources) {
        if (s < 0 || dist[s] == 0) continue;
        dist[s] = 0;
        open.push({0.0f, s});
    }
    while (!open.empty()) {
        const float d = open.top().first;
        const int cell = open.top().second;
        open.pop();
        if (d > dist[cell]) continue;
        const int cx = cell % width_, cz = cell / width_;
        const auto relax = [&](int next, float cost) {
            if (next < 0 || blocked_[next] || d + cost >= dist[next]) return;
            dist[next] = d + cost;
            open.push({dist[next], next});
        };
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                if (!dx && !dz) continue;
                const int nx = cx + dx, nz = cz + dz;
                if (nx < 0 || nz < 0 || nx >= width_ || nz >= depth_) continue;
                if (dx && dz && (blocked_[cz * width_ + nx] || blocked_[nz * width_ + cx])) continue;
                relax(nz * width_ + nx, dx && dz ? 1.41421356f : 1.0f);
            }
        for (int from : reverse[cell])
            relax(from, 1.0f);
    }
    return dist;
}

float NavField::GoalDistance(const engine::Vector3& position) const {
    const int cell = CellIndex(position.x, position.z);
    return cell < 0 ? kUnreachable : toGoal_[cell];
}

float NavField::Distance(const engine::Vector3& position) const {
    const int cell = CellIndex(position.x, position.z);
    if (cell < 0) return kUnreachable;
    if (toGoal_[cell] != kUnreachable) return toGoal_[cell];
    // Beyond every goal distance, so that a way to the goal always ranks first.
    return toGadget_[cell] == kUnreachable ? kUnreachable : 10000.0f + toGadget_[cell];
}

bool NavField::Blocked(const engine::Vector3& position) const {
    const int cell = CellIndex(position.x, position.z);
    return cell < 0 || blocked_[cell];
}

}  // namespace levelcheck
