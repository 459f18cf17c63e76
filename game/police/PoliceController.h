#pragma once
// PoliceController: one guard. The guard is a physics body with an Animator (on its first child's
// first child), a capsule collider and a vision cone (FieldOfView, on its own child object). It
// does one of three things, chosen per guard in the level data (`actionType`):
//   move          walks its chain of waypoints, turning to face the next one before each walk;
//   lookAround    stands and turns full circles;
//   lookToPoints  stands and turns to face its waypoints in turn.
// Every 0.2 s the vision cone asks it to try a catch (OnCatchCat). A catch is one-way: the guard
// stops, turns to the cat, plays its catch clip, and 2 s later opens the lose popup. A bullet or an
// electric trap puts it out of action for good (SetupDieState).
//
// All motion is tweens, and the guard keeps two kinds apart so a catch can stop them in two
// stages: turns are tweens of the guard's Transform, walks are tweens of its Rigidbody.
//
// The guard's Animator is driven by one integer parameter, "state": 0 idle, 1 walking, 2 catching,
// 3 shot, 4 electrocuted.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "game/police/PoliceActionType.h"
#include "game/police/PoliceMoveType.h"

namespace engine {
class Animator;
class CapsuleCollider;
class Rigidbody;
}  // namespace engine

namespace game {

class FieldOfView;

class PoliceController : public engine::Component {
public:
    // No guard catches while this is false: the cat's hiding box clears it while the cat hides,
    // and every level start sets it again. It outlives level scenes (reset per Runtime).
    inline static bool availableToCatch = true;

    PoliceMoveType moveType = PoliceMoveType::yoyo;
    PoliceActionType actionType = PoliceActionType::move;
    // The guard's vision cone (its own child object); its search calls OnCatchCat.
    engine::Ref<FieldOfView> fieldOfView;
    // The catch volume (marked with CatCatchCollider); hidden once the guard is out of action.
    engine::Ref<engine::GameObject> goCatCatchCollider;
    // The electrocution effect, shown by OnElectrized.
    engine::Ref<engine::GameObject> goElectric;
    // Waypoints in chain order. A `lookToPoints` guard with rotateDirection -1 reverses this list
    // when it starts.
    std::vector<engine::Ref<engine::Transform>> listPoints;
    // Taken when the guard starts: the Animator of child 0 / child 0, and the body's Rigidbody.
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Rigidbody> rb;
    // Walking speed in units per second; 0 makes a `move` guard stand at its first waypoint.
    float moveSpeed = 3;
    // Pause before walking on from a reached waypoint, seconds.
    float moveDelay = 1;
    // One full turn (`lookAround`), or the time of one whole facing cycle (`lookToPoints`, each turn
    // taking rotateDuration / number of waypoints), seconds.
    float rotateDuration = 3;
    // Pause before each turn, seconds.
    float rotateDelay = 1;
    // +1 or -1: the turning sense (`lookAround`) or the stepping direction (`lookToPoints`).
    int rotateDirection = 1;
    // `lookToPoints` only: pause only when turning away from either end of the chain.
    bool applyRotateDelayForFirstAndLastOnly = false;
    // The waypoint being approached or faced.
    int currentPointIndex = 0;
    // +1 or -1: the stepping direction of a `move` guard.
    int stepDirection = 1;
    // This guard has caught the cat.
    bool isCatched = false;  // data key: spelled as the data spells it

    static constexpr std::string_view animationNameIdle = "Idle";
    static constexpr std::string_view animationNameMove = "Move";
    static constexpr std::string_view animationNameCatch = "Catch";
    static constexpr std::string_view animationNameElectrized = "Electrized";  // the animator's state name
    static constexpr std::string_view animationNameGetShot = "GetShot";
    static constexpr std::string_view animationStateName = "state";

    // Values of "state".
    static constexpr int kStateIdle = 0;
    static constexpr int kStateMove = 1;
    static constexpr int kStateCatch = 2;
    static constexpr int kStateGetShot = 3;
    static constexpr int kStateElectrized = 4;

    // Timings, seconds.
    static constexpr float kWalkTurnDuration = 0.3f;
    static constexpr float kCatchTurnDelay = 0.15f;
    static constexpr float kCatchTurnDuration = 0.2f;
    static constexpr float kLosePopupDelay = 2.0f;
    // Sound effect played when a guard is electrocuted (SoundController's list).
    static constexpr int kSoundElectrized = 4;

    // Set-up when the guard is first enabled: Animator and body, the vision cone's callback, then
    // the chosen action.
    void Start() override;

    // The vision cone's periodic call: catches the cat when this guard has not caught it yet, the
    // level is not won, catching is allowed, the cat is not caught already and the cone sees it —
    // tested in that order, the (costly) sight test last.
    void OnCatchCat();
    // A bullet hit the guard: "state" 3, then out of action.
    void OnGetShot();
    // An electric trap touched the guard: "state" 4, out of action, sound 4, the effect shown.
    void OnElectrized();
    // Out of action for good: every tween stopped, the catch volume and the vision cone hidden, the
    // body's rotation frozen, the capsule off, and the tag "BulletCanPass" so bullets fly through.
    void SetupDieState();
    // The lose popup (delayed 2 s after a catch).
    void OnLose();
    // Seconds to walk `distance` at moveSpeed.
    float GetMoveDuration(float distance) const;

    // The three actions; each step chains the next from its tween's completion.
    // Walks to waypoint currentPointIndex: the turn (0.3 s, after rotateDelay), then — after
    // moveDelay when `hasDelay` — the walk; at the waypoint the chain advances and it walks on.
    void StartMoving(bool hasDelay);
    // One full turn by rotateDirection over rotateDuration: repeated for ever (incremental), or
    // alternating clockwise and counter-clockwise (yoyo).
    void StartLookingAround();
    // Turns to face waypoint currentPointIndex, then advances the chain and turns again. Abandoned
    // silently once the index leaves the chain (a one-waypoint guard just keeps facing its point).
    void StartLookingToPoint(bool hasDelay);

private:
    void SetState(int state);
    // Whether `index` names a waypoint that exists.
    bool HasWaypoint(int index) const;
    engine::Vector3 WaypointPosition(int index) const;
    // Advances currentPointIndex and `direction` along the chain.
    void AdvanceAlongChain(int& direction);
    // The rigid-body walk to `next`, begun when the turn towards it has ended.
    void WalkTo(const engine::Vector3& next, float pause);
    // Faces the cat, then plays the catch.
    void TurnToCatch(const engine::Vector3& catPosition);
    void SetUpLookToPoints();
    void SetUpMove();
    // Warnings for level data that cannot work (no cone, no body, empty waypoints).
    void CheckSetUp() const;

    engine::Ref<engine::CapsuleCollider> capsule_;
};

}  // namespace game
