/*
 * Loads a scene, steps it until its objects have started, and collects readable complaints about
 * whatever would spoil play. CheckScene drives it: a failed load or a scene without a CanvasLoader
 * ends the run early, otherwise the guard, cat start and framing checks follow in turn. They
 * append to one shared list of strings, so a problem found by one check does not stop the next.
 * The guard check reads the live components, while the other two also take positions from the
 * LevelLayout that ReadLayout builds. Physics and camera queries need the started scene, so the
 * frames must be stepped first.
 */
#include "LevelChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "LevelLayout.h"
#include "LevelRun.h"
#include "engine/assets/EnumNames.h"
#include "engine/core/Core.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cat/CatMovement.h"
#include "game/gadgets/CarEnd.h"
#include "game/gadgets/CatWinCollider.h"
#include "game/gadgets/JumpItem.h"
#include "game/gadgets/PortEnterController.h"
#include "game/hazards/ElectricCollider.h"
#include "game/level/CanvasLoader.h"
#include "game/level/ManagerUI.h"
#include "game/police/PoliceController.h"
#include "game/vision/FieldOfView.h"

namespace levelcheck {

namespace {

using engine::Vector3;

constexpr float kCatRadius = 0.3f;
// Height of the centre of the test sphere. With a radius of 0.3 the sphere spans heights 0.1 to
// 0.7, so it stays clear of a floor at height 0.
constexpr float kCatMiddle = 0.4f;

// Rounds to hundredths, and %g then drops trailing zeros: (1.234, 0, 2.5) becomes "(1.23, 0,
// 2.5)".
std::string Where(const Vector3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g, %g)", std::round(p.x * 100) / 100, std::round(p.y * 100) / 100,
                  std::round(p.z * 100) / 100);
    return text;
}

// The walk starts at the object itself and climbs to the root, so a collider on a child is traced
// to the component on its owner. Null when no level of the hierarchy has one.
template <class T>
T* InAncestors(const engine::GameObject* object) {
    for (const engine::Transform* t = object->transform(); t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

// Triggers do not block a body, so they are left out even on a wall layer. The mask is built once,
// on the first call.
bool IsSolidWall(const engine::Collider* c) {
    static const int mask = engine::LayerMask::GetMask({"Wall", "Obstacle", "ThroughWall"});
    return !c->isTrigger() && ((1 << c->gameObject()->layer()) & mask) != 0;
}

// The wall the cat's body would touch at `p`, or null.
const engine::Collider* WallAt(const Vector3& p) {
    // The height of `p` is ignored: the sphere sits at the cat's middle. Its radius is 0.28 rather
    // than 0.3, so a body that merely brushes a wall is not reported.
    for (const engine::Collider* c :
         engine::Physics::OverlapSphere(Vector3(p.x, kCatMiddle, p.z), kCatRadius - 0.02f))
        if (IsSolidWall(c)) return c;
    return nullptr;
}

bool OnFloor(const Vector3& p) {
    static const int ground = engine::LayerMask::GetMask({"Ground"});
    // The ray starts 1 above the point and runs 3 down, so ground from 1 above to 2 below it
    // counts. Starting higher lets a point lying exactly on the surface still hit it.
    return engine::Physics::Raycast(Vector3(p.x, p.y + 1.0f, p.z), Vector3::down, 3.0f, ground,
                                    engine::QueryTriggerInteraction::Ignore);
}

void CheckGuards(std::vector<std::string>& problems) {
    static const int walls = engine::LayerMask::GetMask({"Wall", "Obstacle", "ThroughWall"});
    for (game::PoliceController* guard : engine::FindObjectsOfType<game::PoliceController>()) {
        const std::string who = "guard '" + ObjectPath(guard->gameObject()) + "'";
        const std::string action(engine::EnumName(guard->actionType));
        size_t needed = 0;
        // A moving guard with speed 0 stands still and needs one waypoint, otherwise two. Actions
        // not named here keep 0 and pass with an empty list.
        if (guard->actionType == game::PoliceActionType::move) needed = guard->moveSpeed == 0 ? 1 : 2;
        if (guard->actionType == game::PoliceActionType::lookToPoints) needed = 2;
        if (guard->listPoints.size() < needed) {
            problems.push_back(who + ": a '" + action + "' guard needs at least " + std::to_string(needed) +
                               " waypoints in listPoints, and it has " +
                               std::to_string(guard->listPoints.size()));
        }
        std::vector<Vector3> points;
        // Goes false at the first unset waypoint. `points` skips such entries, so its indices
        // would no longer match those of listPoints in the messages about legs.
        bool complete = true;
        for (size_t i = 0; i < guard->listPoints.size(); ++i) {
            const auto& point = guard->listPoints[i];
            const std::string which = "waypoint " + std::to_string(i);
            if (!point) {
                problems.push_back(who + ": " + which + " of listPoints is not set");
                complete = false;
                continue;
            }
            const Vector3 p = point->position();
            const std::string named = which + " ('" + ObjectPath(point->gameObject()) + "') at " + Where(p);
            points.push_back(p);
            if (!OnFloor(p)) problems.push_back(who + ": " + named + " is not above the floor");
            // A wall around a waypoint matters only to a guard that walks there; one that just
            // turns towards its points may have them inside walls.
            if (const engine::Collider* wall = WallAt(p);
                wall && guard->actionType == game::PoliceActionType::move)
                problems.push_back(who + ": " + named + " is inside '" + ObjectPath(wall->gameObject()) +
                                   "'");
            if (std::abs(p.y - guard->transform()->position().y) > 0.05f)
                problems.push_back(who + ": " + named + " is not at the guard's height (" +
                                   Where(guard->transform()->position()) +
                                   "), so the guard would tilt to face it");
        }
        // Legs are tested only when indices are reliable and there are two points or more, which
        // also keeps the size()-1 below from wrapping around on an empty list.
        if (guard->actionType != game::PoliceActionType::move || !complete || points.size() < 2) continue;
        std::vector<std::pair<size_t, size_t>> legs;
        for (size_t i = 0; i + 1 < points.size(); ++i)
            legs.push_back({i, i + 1});
        // The incremental type walks from the last waypoint back to the first: three waypoints
        // give the legs 0-1, 1-2 and 2-0. Other types get 0-1 and 1-2 only.
        if (guard->moveType == game::PoliceMoveType::incremental) legs.push_back({points.size() - 1, 0});
        for (const auto& [a, b] : legs) {
            Vector3 from = points[a], to = points[b];
            // Both ends are put at one height, so the ray runs level and its length is the
            // horizontal distance.
            from.y = to.y = 0.5f;
            const Vector3 d = to - from;
            engine::RaycastHit hit;
            // Two waypoints at the same spot give a zero direction, so that leg is skipped before
            // the raycast.
            if (d.magnitude() > 1e-3f && engine::Physics::Raycast(from, d, hit, d.magnitude(), walls,
                                                                  engine::QueryTriggerInteraction::Ignore))
                problems.push_back(who + ": the walk from waypoint " + std::to_string(a) + " to waypoint " +
                                   std::to_string(b) + " runs into '" +
                                   ObjectPath(hit.collider->gameObject()) + "'");
        }
    }
}

void CheckCatStart(const Vector3& start, std::vector<std::string>& problems) {
    const engine::GameObject* cat =
        game::CatMovement::instance ? game::CatMovement::instance->gameObject() : nullptr;
    const int ground = engine::LayerMask::NameToLayer("Ground");
    std::vector<const engine::GameObject*> named;
    // Triggers are included because goals, traps and portals can be trigger volumes, which a
    // solid-only query would miss.
    for (const engine::Collider* c : engine::Physics::OverlapSphere(
             Vector3(start.x, kCatMiddle, start.z), kCatRadius, engine::Physics::AllLayers,
             engine::QueryTriggerInteraction::Collide)) {
        const engine::GameObject* object = c->gameObject();
        if (object->layer() == ground) continue;
        bool own = false;
        // The cat has already spawned here, so its own colliders turn up in the query. When there
        // is no cat the loop does not run and nothing is taken as its own.
        for (const engine::Transform* t = object->transform(); t && cat; t = t->parent())
            own = own || t->gameObject() == cat;
        if (own) continue;
        std::string what;
        // Component tests come before the plain solid test, so a solid trap is named as a trap.
        // For a guard, `object` moves up to the guard itself, which makes several colliders on its
        // body count as one.
        if (game::PoliceController* guard = InAncestors<game::PoliceController>(object)) {
            object = guard->gameObject();
            what = "guard '" + ObjectPath(object) + "' stands on the cat's start " + Where(start);
        } else if (InAncestors<game::ElectricCollider>(object)) {
            what = "electric trap '" + ObjectPath(object) + "' covers the cat's start " + Where(start);
        } else if (InAncestors<game::CarEnd>(object) || InAncestors<game::CatWinCollider>(object)) {
            what = "the goal '" + ObjectPath(object) + "' covers the cat's start " + Where(start);
        } else if (InAncestors<game::PortEnterController>(object) || InAncestors<game::JumpItem>(object)) {
            what =
                "'" + ObjectPath(object) + "' would carry the cat off its start " + Where(start) + " at once";
        } else if (!c->isTrigger()) {
            what = "'" + ObjectPath(object) + "' overlaps the cat's start " + Where(start);
        } else {
            // A trigger with none of these roles does not obstruct the cat.
            continue;
        }
        // An object with several colliders in the sphere is reported once.
        if (std::find(named.begin(), named.end(), object) != named.end()) continue;
        named.push_back(object);
        problems.push_back(what);
    }
    for (game::PoliceController* guard : engine::FindObjectsOfType<game::PoliceController>())
        if (guard->fieldOfView && guard->fieldOfView->gameObject()->activeInHierarchy() &&
            guard->fieldOfView->FindVisibleTargets())
            problems.push_back("guard '" + ObjectPath(guard->gameObject()) + "' sees the cat at its start " +
                               Where(start));
}

// The lowest edge of the HUD at the top of the screen, in screen pixels from the bottom.
float HudBottom() {
    game::ManagerUI* ui = game::ManagerUI::Instance();
    // Starting from the full height means that, with no UI, only points above the screen's top
    // edge count as under the HUD.
    float bottom = static_cast<float>(engine::Screen::height());
    if (!ui) return bottom;
    const auto consider = [&](const engine::GameObject* object) {
        const auto* rect = dynamic_cast<const engine::RectTransform*>(object->transform());
        if (!rect) return;
        const auto corners = rect->GetWorldCorners();
        const float low = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
        // Only elements lying wholly in the upper half count. On a screen 2000 high, a button
        // whose lowest corner is at 1700 lowers the result to 1700, while one at 300 is ignored.
        if (low > engine::Screen::height() * 0.5f) bottom = std::min(bottom, low);
    };
    for (const engine::Ref<engine::GameObject>& group : {ui->goIngameUI, ui->goStarMenu}) {
        if (!group) continue;
        // Passing true takes in inactive buttons too, so a button that is hidden at the start
        // still reserves its space.
        for (engine::Button* b : group->GetComponentsInChildren<engine::Button>(true))
            consider(b->gameObject());
    }
    if (ui->textLevel) consider(ui->textLevel->gameObject());
    return bottom;
}

void CheckFraming(const LevelLayout& layout, std::vector<std::string>& problems) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        problems.push_back("no main camera (an enabled Camera on an object tagged 'MainCamera')");
        return;
    }
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // A fraction of the width, used on both axes: a screen 1000 wide keeps 20 pixels on all four
    // sides.
    const float margin = kScreenMargin * w;
    for (const LayoutBox& box : layout.boxes) {
        if (box.kind != LayoutBox::Kind::Floor) continue;
        for (const Vector3& corner : box.outline) {
            const Vector3 s = camera->WorldToScreenPoint(corner);
            // A depth of zero or less means the corner is not in front of the camera, where its x
            // and y say nothing about the picture.
            if (s.z <= 0 || s.x < margin || s.x > w - margin || s.y < margin || s.y > h - margin) {
                char text[96];
                std::snprintf(text, sizeof text, " is drawn at (%.0f, %.0f) on the %.0fx%.0f screen", s.x,
                              s.y, w, h);
                problems.push_back("floor '" + box.name + "': its corner " + Where(corner) + text +
                                   ", outside the screen's margin: the camera does not frame the level");
                // One bad corner is enough; the others of this floor would only repeat the
                // complaint.
                break;
            }
        }
    }
    const float top = HudBottom();

    const float thumb = kThumbZone * h;
    // Gives one reason per point. Later tests overwrite earlier ones, so a point both under the
    // HUD and off the side is reported as off the side.
    const auto clear = [&](const Vector3& p, const std::string& what) {
        const Vector3 s = camera->WorldToScreenPoint(p);
        std::string where;
        if (s.y > top) where = "under the HUD at the top of the screen";
        if (s.y < thumb) where = "in the joystick's thumb zone at the bottom of the screen";
        if (s.x < margin || s.x > w - margin) where = "off the side of the screen";
        if (!where.empty()) {
            char text[48];
            std::snprintf(text, sizeof text, " (drawn at %.0f, %.0f)", s.x, s.y);
            problems.push_back(what + " at " + Where(p) + " is " + where + text);
        }
    };
    if (layout.catStart) clear(*layout.catStart, "the cat's start");
    for (const LayoutGuard& g : layout.guards)
        clear(g.position, "guard '" + g.name + "'");
    // The kinds are compared as text, so these two strings must match the ones ReadLayout assigns.
    for (const LayoutGadget& g : layout.gadgets)
        if (g.kind != "squeeze" && g.kind != "conveyor") clear(g.position, g.kind + " '" + g.name + "'");
}

}  // namespace

std::vector<std::string> CheckScene(const std::string& name, const std::filesystem::path& assetsDir) {
    std::vector<std::string> problems;
    LevelRun run(name, assetsDir);
    if (!run.ok()) {
        problems.push_back(run.error());
        return problems;
    }
    // The scene's objects exist after the frame that finishes the load, and the cat after the next.
    run.StepFrames(kFramesToStart);
    game::CanvasLoader* loader = engine::FindObjectOfType<game::CanvasLoader>(true);
    if (!loader) return problems;  // not a level: loading it is the whole check
    const std::string level = "CanvasLoader on '" + ObjectPath(loader->gameObject()) + "'";
    // Either one is enough. With a Cat but no CatTransform, ReadLayout falls back to the position
    // of the live cat.
    if (!loader->Cat && !loader->CatTransform)
        problems.push_back(level + ": no cat start: CatTransform is not set and the level places no Cat");
    if (engine::FindObjectsOfType<game::CarEnd>().empty() &&
        engine::FindObjectsOfType<game::CatWinCollider>().empty())
        problems.push_back(
            "no goal: the level has neither a getaway car (CarEnd) nor a goal volume (CatWinCollider)");
    CheckGuards(problems);
    const LevelLayout layout = ReadLayout();
    // With no start to test, this check is skipped; the framing check makes the same test itself.
    if (layout.catStart) CheckCatStart(*layout.catStart, problems);
    CheckFraming(layout, problems);
    return problems;
}

}  // namespace levelcheck
