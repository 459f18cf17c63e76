#pragma once
// Whether a ray or overlap query reports trigger colliders: UseGlobal follows
// Physics::queriesHitTriggers() (assets/settings/Physics.json, true unless set otherwise).

#include "engine/assets/EnumNames.h"

namespace engine {

enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };
ENGINE_ENUM(QueryTriggerInteraction, UseGlobal, Ignore, Collide)

}  // namespace engine
