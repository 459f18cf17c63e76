#include "NavField.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <queue>
#include <string>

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
#include "game/gadgets/ThroughWall.h"
#include "game/gadgets/ThroughWallItem.h"
#include "game/hazards/AutoGun.h"
#include "game/hazards/BreakableWall.h"
#include "game/hazards/BreakableWallLocker.h"
#include "game/hazards/ElectricCollider.h"
#include "game/hazards/ElectricItem.h"
#include "game/hazards/LaserButtonCollider.h"
#include "game/hazards/TankItemCollider.h"
#include "game/police/PoliceController.h"
#include "game/skins/TrailItem.h"

namespace levelcheck {

namespace {

// The cat's body: a capsule of radius 0.3 whose middle is 0.4 above the floor; the field takes it a
// little thinner, so that a gap the cat just fits through is open on a grid of half units.
constexpr float kCatRadius = 0.22f;
constexpr float kCatMiddle = 0.4f;
// Grid steps a ride on a portal or a jump pad counts as: the cat takes what is within reach before
// a ride that may not bring it back.
constexpr float kRideCost = 24.0f;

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

// A gadget's name that stays the same while others come and go: a hash of its path in the scene.
uint64_t GadgetName(const engine::GameObject* object) {
    std::string path = object->name();
    for (const engine::Transform* t = object->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return std::hash<std::string>{}(path) | 1;
}

}  // namespace

engine::Vector3 NavField::CellCentre(int cell) const {
    return engine::Vector3(minX_ + (cell % width_ + 0.5f) * kCell, 0, minZ_ + (cell / width_ + 0.5f) * kCell);
}

int NavField::CellIndex(float x, float z) const {
    const int cx = static_cast<int>(std::floor((x - minX_) / kCell));
    const int cz = static_cast<int>(std::floor((z - minZ_) / kCell));
    if (cx < 0 || cz < 0 || cx >= width_ || cz >= depth_) return -1;
    return cz * width_ + cx;
}

void NavField::Build(const std::vector<uint64_t>& used, Target target) {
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

    // What the level may yet open (walls to break, lockers, pass-through walls, laser walls, live
    // traps) blocks the cat now but not in the hopeful field.
    std::vector<const engine::GameObject*> openable;
    AddObjects<game::BreakableWall>(openable);
    AddObjects<game::BreakableWallLocker>(openable);
    AddObjects<game::ThroughWall>(openable);
    for (game::LaserButtonCollider* b : engine::FindObjectsOfType<game::LaserButtonCollider>(true))
        for (const auto& wall : b->goWallActives)
            if (wall) openable.push_back(wall.Get());
    blocked_.assign(cells, false);
    std::vector<bool> hard(cells, false);
    for (int i = 0; i < cells; ++i) {
        const engine::Vector3 centre(minX_ + (i % width_ + 0.5f) * kCell, kCatMiddle,
                                     minZ_ + (i / width_ + 0.5f) * kCell);
        for (engine::Collider* c : engine::Physics::OverlapSphere(
                 centre, kCatRadius, engine::Physics::AllLayers, engine::QueryTriggerInteraction::Collide)) {
            const engine::GameObject* object = c->gameObject();
            const int layer = object->layer();
            if (layer == ground || layer == police) continue;
            bool blocks = false;
            if (c->isTrigger()) {
                blocks = object->GetComponent<game::ElectricCollider>() != nullptr;
                if (blocks) blocked_[i] = true;
                continue;
            }
            blocks = !UnderA(object, passable) &&
                     (!engine::Physics::GetIgnoreLayerCollision(catLayer, layer) || UnderA(object, openable));
            if (!blocks) continue;
            if (!engine::Physics::GetIgnoreLayerCollision(catLayer, layer)) blocked_[i] = true;
            if (!UnderA(object, openable)) hard[i] = true;
        }
    }

    // The cells a trigger of `object` reaches the cat in (`margin` the cat's radius), or, without
    // the margin, the cells where the cat's middle is inside it (at least the one of its middle).
    const auto triggerCells = [this](const engine::GameObject* object, float margin = kCatRadius) {
        std::vector<int> out;
        for (engine::Collider* c : object->GetComponents<engine::Collider>()) {
            if (!c->isTrigger() || !c->enabled()) continue;
            const engine::Bounds b = c->bounds();
            const float step = margin > 0 ? kCell * 0.5f : kCell;
            for (float z = b.min().z - margin; z <= b.max().z + margin; z += step)
                for (float x = b.min().x - margin; x <= b.max().x + margin; x += step)
                    if (int cell = CellIndex(x, z);
                        cell >= 0 && std::find(out.begin(), out.end(), cell) == out.end())
                        out.push_back(cell);
            if (const int middle = CellIndex(b.center.x, b.center.z);
                middle >= 0 && std::find(out.begin(), out.end(), middle) == out.end())
                out.push_back(middle);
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
    if (target == Target::Hazard) {
        // In front of every guard that can still catch, on every live trap, along every gun's aim.
        const auto add = [&](const engine::Vector3& p) {
            if (int cell = CellIndex(p.x, p.z); cell >= 0) {
                blocked_[cell] = false;
                goals.push_back(cell);
            }
        };
        for (game::PoliceController* guard : engine::FindObjectsOfType<game::PoliceController>())
            if (guard->CompareTag("Police"))
                for (float d = 1.0f; d <= 2.5f; d += kCell)
                    add(guard->transform()->position() + guard->transform()->forward() * d);
        for (game::ElectricCollider* trap : engine::FindObjectsOfType<game::ElectricCollider>())
            for (int cell : triggerCells(trap->gameObject(), 0.0f))
                add(CellCentre(cell));
        for (game::AutoGun* gun : engine::FindObjectsOfType<game::AutoGun>())
            for (float d = 1.5f; d <= 6.0f; d += kCell)
                add(gun->transform()->position() + gun->transform()->forward() * d);
    } else {
        std::vector<const engine::GameObject*> goalObjects;
        AddObjects<game::CarEnd>(goalObjects);
        AddObjects<game::CatWinCollider>(goalObjects);
        for (const engine::GameObject* g : goalObjects)
            for (int cell : triggerCells(g))
                goals.push_back(cell);
    }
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
    std::vector<float> gadgetCosts;
    gadgetOfCell_.assign(cells, 0);
    gadgetNearCell_.assign(cells, 0);
    for (const engine::GameObject* g : gadgets) {
        const uint64_t id = GadgetName(g);
        const bool drawn = std::find(used.begin(), used.end(), id) == used.end();
        // The cat is drawn into the trigger's middle, where it surely sets the gadget off.
        for (int cell : triggerCells(g))
            gadgetNearCell_[cell] = id;
        // A portal or a jump pad may take the cat where it cannot come back from: it ranks behind
        // the pickups and switches within reach.
        const bool ride = g->GetComponent<game::PortEnterController>() || g->GetComponent<game::JumpItem>();
        for (int cell : triggerCells(g, 0.0f)) {
            gadgetOfCell_[cell] = id;
            if (!drawn) continue;
            gadgetCells.push_back(cell);
            gadgetCosts.push_back(ride ? kRideCost : 0.0f);
        }
    }
    toGadget_ = Flood(gadgetCells, gadgetCosts);
    {
        std::vector<bool> now = blocked_;
        blocked_ = hard;
        toGoalHopeful_ = Flood(goals);
        blocked_ = now;
    }
    if (std::getenv("LEVELCHECK_FIELD")) {
        for (int z = depth_ - 1; z >= 0; --z) {
            std::string row;
            for (int x = 0; x < width_; ++x) {
                const int c = z * width_ + x;
                row += blocked_[c]                    ? '#'
                       : toGoal_[c] != kUnreachable   ? 'g'
                       : toGadget_[c] != kUnreachable ? '.'
                                                      : ' ';
            }
            std::fprintf(stderr, "%s\n", row.c_str());
        }
        for (game::ElectricCollider* t : engine::FindObjectsOfType<game::ElectricCollider>(true))
            std::fprintf(stderr, "trap %s active %d\n", t->gameObject()->name().c_str(),
                         t->gameObject()->activeInHierarchy());
        std::fprintf(stderr, "used %zu of %zu gadgets at frame %d\n", used.size(), gadgets.size(),
                     engine::Time::frameCount());
    }
}

// Distances from every cell to the nearest source, walking the grid backwards: a step to a
// neighbour (diagonals only past two open sides), or a ride on a portal or jump pad.
std::vector<float> NavField::Flood(const std::vector<int>& sources,
                                   const std::vector<float>& startCosts) const {
    const int cells = width_ * depth_;
    std::vector<float> dist(cells, kUnreachable);
    std::vector<std::vector<int>> reverse(cells);
    for (int from = 0; from < cells; ++from)
        for (int to : links_[from])
            reverse[to].push_back(from);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    for (size_t i = 0; i < sources.size(); ++i) {
        const int s = sources[i];
        const float cost = i < startCosts.size() ? startCosts[i] : 0.0f;
        if (s < 0 || dist[s] <= cost) continue;
        dist[s] = cost;
        open.push({cost, s});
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
            relax(from, 1.0f + kRideCost);
    }
    return dist;
}

// A cell's value, or where the cat stands in a cell whose middle is blocked (beside a wall, on a
// switch's base), the best of its neighbours' plus the step to it.
float NavField::Lookup(const std::vector<float>& field, const engine::Vector3& position) const {
    const int cell = CellIndex(position.x, position.z);
    if (cell < 0) return kUnreachable;
    if (field[cell] != kUnreachable || !blocked_[cell]) return field[cell];
    float best = kUnreachable;
    const int cx = cell % width_, cz = cell / width_;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = cx + dx, nz = cz + dz;
            if (nx < 0 || nz < 0 || nx >= width_ || nz >= depth_) continue;
            best = std::min(best, field[nz * width_ + nx] + ((dx && dz) ? 1.41421356f : 1.0f));
        }
    return best;
}

float NavField::GoalDistance(const engine::Vector3& position) const {
    return Lookup(toGoal_, position);
}

float NavField::Distance(const engine::Vector3& position) const {
    const float goal = Lookup(toGoal_, position);
    if (goal != kUnreachable) return goal;
    // Beyond every goal distance, so that a way to the goal always ranks first; then the way to an
    // unused gadget, then the way through what the level may yet open.
    const float gadget = Lookup(toGadget_, position);
    if (gadget != kUnreachable) return 10000.0f + gadget;
    const float hopeful = Lookup(toGoalHopeful_, position);
    return hopeful == kUnreachable ? kUnreachable : 20000.0f + hopeful;
}

uint64_t NavField::GadgetAt(const engine::Vector3& position, bool near) const {
    const int cell = CellIndex(position.x, position.z);
    return cell < 0 ? 0 : (near ? gadgetNearCell_ : gadgetOfCell_)[cell];
}

bool NavField::Blocked(const engine::Vector3& position) const {
    const int cell = CellIndex(position.x, position.z);
    return cell < 0 || blocked_[cell];
}

}  // namespace levelcheck
