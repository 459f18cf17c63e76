#pragma once
// DestroyDelay: destroys its own object `delay` seconds (game clock) after the object is first
// enabled — short-lived effects and notices.

#include "engine/core/Component.h"

namespace game {

class DestroyDelay : public engine::Component {
public:
    float delay = 1.0f;

    void OnEnable() override;

private:
    bool scheduled_ = false;
};

}  // namespace game
