/*
 * Turns the running scene into a flat, top-down description: boxes for solid colliders, guards
 * with their routes and view cones, gadgets with targets and outlines, and the cat's start.
 * ReadLayout makes one pass over the colliders and then one per gadget type, copying positions and
 * names into plain values. The helpers above it supply the shared parts, namely finding an owner
 * among ancestors, reducing a collider to four corners and filling in a gadget's common fields.
 * ObjectPath is also used by the level checks to name objects in their messages.
 */
#include "LevelLayout.h"

#include <algorithm>

#include "engine/assets/EnumNames.h"
#include "engine/core/Core.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "game/cat/CatMovement.h"
#include "game/cat/FitCat.h"
#include "game/cat/FoodItem.h"
#include "game/gadgets/CarEnd.h"
#include "game/gadgets/CatWinCollider.h"
#include "game/gadgets/ConveyorController.h"
#include "game/gadgets/DoorOpenChecker.h"
#include "game/gadgets/HidingBoxItemCollider.h"
#include "game/gadgets/JumpItem.h"
#include "game/gadgets/PortEnterController.h"
#include "game/gadgets/PushableCube.h"
#include "game/gadgets/ThroughWall.h"
#include "game/gadgets/ThroughWallItem.h"
#include "game/hazards/AutoGun.h"
#include "game/hazards/BreakableWall.h"
#include "game/hazards/BreakableWallLocker.h"
#include "game/hazards/BulletPortal.h"
#include "game/hazards/ElectricCollider.h"
#include "game/hazards/ElectricItem.h"
#include "game/hazards/LaserButtonCollider.h"
#include "game/hazards/TankItemCollider.h"
#include "game/level/CanvasLoader.h"
#include "game/police/PoliceController.h"
#include "game/skins/TrailItem.h"
#include "game/vision/FieldOfView.h"

namespace levelcheck {

namespace {

using engine::Vector3;

// The component of type T on `object` or the nearest ancestor, or null.
template <class T>
T* InAncestors(const engine::GameObject* object) {
    for (const engine::Transform* t = object->transform(); t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

// An object counts as being under itself, so a wall listed directly matches as well as its
// children.
bool Under(const engine::GameObject* object, const engine::GameObject* root) {
    for (const engine::Transform* t = object->transform(); t; t = t->parent())
        if (t->gameObject() == root) return true;
    return false;
}

// Corners run in the same order as those of a box in Outline, so both can be drawn as one closed
// loop.
Footprint Square(const Vector3& centre, float half) {
    return {centre + Vector3(-half, 0, -half), centre + Vector3(half, 0, -half),
            centre + Vector3(half, 0, half), centre + Vector3(-half, 0, half)};
}

// Gives the four corners of a collider seen from above, or nothing for a shape other than a box,
// sphere or capsule.
std::optional<Footprint> Outline(const engine::Collider* c) {
    const engine::Transform* t = c->transform();
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(c)) {
        const Vector3 h = box->size() * 0.5f;
        const Vector3 m = box->center();
        // The corners are set in local space at the height of the box's centre and then
        // transformed, so the outline keeps the object's rotation and scale.
        return Footprint{
            t->TransformPoint(m + Vector3(-h.x, 0, -h.z)), t->TransformPoint(m + Vector3(h.x, 0, -h.z)),
            t->TransformPoint(m + Vector3(h.x, 0, h.z)), t->TransformPoint(m + Vector3(-h.x, 0, h.z))};
    }
    const Vector3 s = t->lossyScale();
    // A round shape becomes a square aligned with the world axes, sized by the larger horizontal
    // scale. Radius 0.5 under scale (2, 1, 3) gives a half side of 1.5.
    const float scale = std::max(std::abs(s.x), std::abs(s.z));
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(c))
        return Square(t->TransformPoint(sphere->center()), sphere->radius() * scale);
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(c))
        return Square(t->TransformPoint(capsule->center()), capsule->radius() * scale);
    return std::nullopt;
}

// The outline of the first trigger on `object`, if it has one.
std::optional<Footprint> TriggerOutline(const engine::GameObject* object) {
    // The first trigger settles the answer: if its shape has no outline, later triggers are not
    // tried.
    for (const engine::Collider* c : object->GetComponents<engine::Collider>())
        if (c->isTrigger()) return Outline(c);
    return std::nullopt;
}

// Reads the object's own active flag, not that of its parents. An unset reference counts as not
// shown.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeSelf();
}

// Fills in the fields common to all gadgets. The caller adds target, facing, on or outline where
// the kind has them, then stores the result itself.
LayoutGadget Gadget(const std::string& kind, const engine::Component* c) {
    LayoutGadget g;
    g.kind = kind;
    g.name = ObjectPath(c->gameObject());
    g.position = c->transform()->position();
    return g;
}

// For kinds that need nothing beyond name, position and trigger outline. The outline stays empty
// when the component's own object has no trigger.
template <class T>
void AddGadgets(LevelLayout& layout, const std::string& kind) {
    for (T* c : engine::FindObjectsOfType<T>()) {
        LayoutGadget g;
        g.kind = kind;
        g.name = ObjectPath(c->gameObject());
        g.position = c->transform()->position();
        g.outline = TriggerOutline(c->gameObject());
        layout.gadgets.push_back(g);
    }
}

}  // namespace

// Builds the path from the leaf upwards, putting each parent's name in front: a Crate inside Props
// inside Level gives "Level/Props/Crate". The object must not be null.
std::string ObjectPath(const engine::GameObject* object) {
    std::string path = object->name();
    for (const engine::Transform* t = object->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

LevelLayout ReadLayout() {
    LevelLayout layout;
    const int ground = engine::LayerMask::NameToLayer("Ground");
    const int obstacle = engine::LayerMask::NameToLayer("Obstacle");
    // Collected before the colliders are read, because a laser wall is known only by being listed
    // on a button.
    std::vector<const engine::GameObject*> laserWalls;
    for (game::LaserButtonCollider* b : engine::FindObjectsOfType<game::LaserButtonCollider>())
        for (const auto& wall : b->goWallActives)
            if (wall) laserWalls.push_back(wall.Get());

    for (engine::Collider* c : engine::FindObjectsOfType<engine::Collider>()) {
        const engine::GameObject* object = c->gameObject();
        // Triggers do not block movement and disabled colliders take no part in it, so neither
        // becomes a box.
        if (c->isTrigger() || !c->enabled()) continue;
        // Guards and the cat are moving bodies rather than parts of the level's structure, so
        // their colliders are left out.
        if (InAncestors<game::PoliceController>(object) || InAncestors<game::CatMovement>(object)) continue;
        std::optional<Footprint> outline = Outline(c);
        if (!outline) continue;
        LayoutBox box;
        box.name = ObjectPath(object);
        box.outline = *outline;
        // The order decides the kind when several tests match. The ground layer wins over any
        // component, a locker wins over a breakable wall, and the obstacle layer is consulted only
        // after the component, tag and laser tests have failed.
        if (object->layer() == ground) {
            box.kind = LayoutBox::Kind::Floor;
        } else if (InAncestors<game::BreakableWallLocker>(object)) {
            box.kind = LayoutBox::Kind::Locker;
        } else if (InAncestors<game::BreakableWall>(object)) {
            box.kind = LayoutBox::Kind::BreakableWall;
        } else if (InAncestors<game::ThroughWall>(object)) {
            box.kind = LayoutBox::Kind::ThroughWall;
        } else if (InAncestors<game::PushableCube>(object) || object->CompareTag("PushableObject")) {
            box.kind = LayoutBox::Kind::RailCube;
        } else if (InAncestors<game::DoorOpenChecker>(object)) {
            box.kind = LayoutBox::Kind::Door;
        } else if (std::any_of(laserWalls.begin(), laserWalls.end(),
                               [&](const engine::GameObject* w) { return Under(object, w); })) {
            box.kind = LayoutBox::Kind::LaserWall;
        } else if (object->layer() == obstacle) {
            box.kind = LayoutBox::Kind::Obstacle;
        } else {
            // Whatever matched nothing above ends up here, so a solid collider of an unfamiliar
            // sort is still drawn as a wall.
            box.kind = LayoutBox::Kind::Wall;
        }
        layout.boxes.push_back(box);
    }
    // Floors first, so that a map draws them beneath.
    std::stable_partition(layout.boxes.begin(), layout.boxes.end(),
                          [](const LayoutBox& b) { return b.kind == LayoutBox::Kind::Floor; });

    for (game::PoliceController* p : engine::FindObjectsOfType<game::PoliceController>()) {
        // Only guards tagged Police enter the layout, and so only these are tested against the
        // screen's edges.
        if (!p->CompareTag("Police")) continue;
        LayoutGuard g;
        g.name = ObjectPath(p->gameObject());
        g.position = p->transform()->position();
        g.forward = p->transform()->forward();
        g.action = std::string(engine::EnumName(p->actionType));
        // Unset waypoints are dropped, so an index here can differ from the one in listPoints.
        for (const auto& point : p->listPoints)
            if (point) g.waypoints.push_back(point->position());
        // Only a moving guard of the incremental type returns from its last waypoint straight to
        // the first.
        g.loops =
            p->actionType == game::PoliceActionType::move && p->moveType == game::PoliceMoveType::incremental;
        // The cone is left empty when the guard has no field of view or when that object is
        // inactive in the hierarchy.
        if (game::FieldOfView* fov = p->fieldOfView.Get(); fov && fov->gameObject()->activeInHierarchy()) {
            // The apex comes first and the ends of the view rays follow from one side to the
            // other, so the points trace the outline of the visible area in order.
            g.cone.push_back(fov->transform()->position());
            const float yaw = fov->transform()->eulerAngles().y;
            // Aims at about one ray per 3 degrees, with at least two steps. An angle of 90 gives
            // 30 steps and 31 rays, from yaw - 45 to yaw + 45; an angle of 4 gives two steps, with
            // rays at -2, 0 and +2.
            const int steps = std::max(2, static_cast<int>(fov->viewAngle / 3));
            for (int i = 0; i <= steps; ++i)
                g.cone.push_back(fov->ViewCast(yaw - fov->viewAngle / 2 + fov->viewAngle * i / steps).point);
        }
        layout.guards.push_back(g);
    }

    AddGadgets<game::CarEnd>(layout, "car");
    AddGadgets<game::CatWinCollider>(layout, "goal");
    for (game::PortEnterController* p : engine::FindObjectsOfType<game::PortEnterController>()) {
        LayoutGadget g = Gadget("portal", p);
        // A portal without an exit is still listed, just with no target.
        if (p->portExitTarget) g.target = p->portExitTarget->position();
        g.outline = TriggerOutline(p->gameObject());
        layout.gadgets.push_back(g);
    }
    for (game::JumpItem* j : engine::FindObjectsOfType<game::JumpItem>()) {
        LayoutGadget g = Gadget("jump pad", j);
        // Searches from the end for the last path point that is set, since that is where the jump
        // finishes: for the points A, B and an unset one, the target is B.
        for (auto it = j->Path.rbegin(); it != j->Path.rend() && !g.target; ++it)
            if (*it) g.target = (*it)->position();
        g.outline = TriggerOutline(j->gameObject());
        layout.gadgets.push_back(g);
    }
    for (game::ConveyorController* belt : engine::FindObjectsOfType<game::ConveyorController>()) {
        // CheckFraming skips this kind by its name, so changing the string here would make it
        // start testing conveyors against the HUD and thumb zone.
        LayoutGadget g = Gadget("conveyor", belt);
        g.facing = belt->transform()->forward() * -1.0f;  // bodies travel against its forward
        g.outline = TriggerOutline(belt->gameObject());
        layout.gadgets.push_back(g);
    }
    AddGadgets<game::DoorOpenChecker>(layout, "door");
    for (game::ElectricItem* s : engine::FindObjectsOfType<game::ElectricItem>()) {
        LayoutGadget g = Gadget("switch", s);
        // The state is read from whether the "on" object is active at the moment the layout is
        // taken.
        g.on = Shown(s->goOn);
        layout.gadgets.push_back(g);
    }
    for (game::LaserButtonCollider* b : engine::FindObjectsOfType<game::LaserButtonCollider>()) {
        LayoutGadget g = Gadget("laser button", b);
        g.on = Shown(b->goButtonOn);
        layout.gadgets.push_back(g);
    }
    AddGadgets<game::ElectricCollider>(layout, "trap");
    for (game::AutoGun* gun : engine::FindObjectsOfType<game::AutoGun>()) {
        LayoutGadget g = Gadget("gun", gun);
        g.facing = gun->transform()->forward();
        layout.gadgets.push_back(g);
    }
    for (game::BulletPortal* p : engine::FindObjectsOfType<game::BulletPortal>()) {
        LayoutGadget g = Gadget("bullet portal", p);
        // Both values come from the exit: where it stands and which way it points.
        if (p->portalExitTarget) {
            g.target = p->portalExitTarget->position();
            g.facing = p->portalExitTarget->forward();
        }
        g.outline = TriggerOutline(p->gameObject());
        layout.gadgets.push_back(g);
    }
    AddGadgets<game::HidingBoxItemCollider>(layout, "hiding box");
    AddGadgets<game::ThroughWallItem>(layout, "pass-through");
    AddGadgets<game::TankItemCollider>(layout, "tank");
    AddGadgets<game::FoodItem>(layout, "food");
    AddGadgets<game::TrailItem>(layout, "trail");
    // CheckFraming leaves this kind out by name as well, so the two strings must change together.
    AddGadgets<game::FitCat>(layout, "squeeze");

    // The start as the level gives it (the spawned cat may already have been pushed off it).
    game::CanvasLoader* loader = engine::FindObjectOfType<game::CanvasLoader>();
    // The live cat's position is used only when the loader gives no start. If there is no cat
    // either, catStart stays empty and the checks that depend on it are skipped.
    if (loader && loader->CatTransform) {
        layout.catStart = loader->CatTransform->localPosition();
    } else if (game::CatMovement* cat = game::CatMovement::instance.Get()) {
        layout.catStart = cat->transform()->position();
    }
    return layout;
}

}  // namespace levelcheck
