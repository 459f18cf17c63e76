#pragma once
// The rules by which a guard steps along its waypoint chain. Walking guards (`move`, direction
// `stepDirection`) and facing guards (`lookToPoints`, direction `rotateDirection`) share them.
// Pure functions of the chain's state, so the level data's corner cases can be checked alone.

#include "game/police/PoliceMoveType.h"

namespace game {

// The waypoint being approached or faced, and the direction the chain is stepped in (+1 or -1).
struct WaypointStep {
    int index = 0;
    int direction = 1;
    bool operator==(const WaypointStep&) const = default;
};

// The step after `current` on a chain of `count` waypoints:
//   - inside the chain (0 < index < count - 1): one more step in the same direction;
//   - at the first point: yoyo reverses the direction, incremental heads forward (+1); then the
//     index becomes the direction, so the chain is left towards index 1;
//   - at the last point, or beyond it: yoyo steps back and reverses (it turns round), incremental
//     jumps to the first point (closing the loop).
// The result can lie outside the chain when the level data sets the chain up so: a one-point
// chain, or a yoyo chain stepped forwards from its first point (index -1) or backwards from its
// last (index count). Callers check before they use it.
WaypointStep AdvanceWaypoint(PoliceMoveType moveType, WaypointStep current, int count);

// Whether the turn to `current.index` leaves an end of the chain: the point turned away from is
// taken as index - direction. A facing guard with `applyRotateDelayForFirstAndLastOnly` pauses
// only before such turns. After an incremental chain jumps from its last point to its first, that
// point is -1, so the turn onto the first point has no pause.
bool TurnsAwayFromChainEnd(WaypointStep current, int count);

}  // namespace game
