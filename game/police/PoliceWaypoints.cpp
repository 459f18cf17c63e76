/*
 * Works out a guard's next waypoint, and whether a turn leaves a chain end, by plain arithmetic on
 * index and direction, storing nothing.
 */
#include "game/police/PoliceWaypoints.h"

namespace game {

WaypointStep AdvanceWaypoint(PoliceMoveType moveType, WaypointStep current, int count) {
    WaypointStep next = current;
    const int last = count - 1;
    if (current.index > 0 && current.index < last) {
        next.index = current.index + current.direction;
    } else if (current.index == 0) {
        next.direction = moveType == PoliceMoveType::yoyo ? -current.direction : 1;
        next.index = next.direction;
    } else if (moveType == PoliceMoveType::yoyo) {
        // With 4 points, index 3 and direction 1, yoyo gives index 2 and direction -1, so the step
        // after that goes to 1.
        next.index = current.index - current.direction;
        next.direction = -current.direction;
    } else {
        next.index = 0;
    }
    return next;
}

bool TurnsAwayFromChainEnd(WaypointStep current, int count) {
    const int previous = current.index - current.direction;
    return previous == 0 || previous == count - 1;
}

}  // namespace game
