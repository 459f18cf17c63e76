#pragma once
// How Rigidbody::AddForce and its relatives interpret their vector:
//   Force           a force (newtons), spread over the next physics step and divided by the mass;
//   Acceleration    an acceleration over the next step, whatever the mass;
//   Impulse         an instant change of momentum, divided by the mass;
//   VelocityChange  an instant change of velocity, whatever the mass.
// The values are the ones the engine's scenes have always stored.

#include "engine/assets/EnumNames.h"

namespace engine {

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };
ENGINE_ENUM(ForceMode, Force, Impulse, VelocityChange, Acceleration)

}  // namespace engine
