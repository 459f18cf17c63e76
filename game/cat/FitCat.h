#pragma once
// FitCat: a volume that shrinks the cat to 0.9 while it is inside (a low passage). On entry it
// remembers the cat's local scale; on exit it puts that scale back.

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

class FitCat : public engine::Component {
public:
    static constexpr float kInsideScale = 0.9f;

    // The cat's local scale when it entered.
    engine::Vector3 catScale;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

    // Sets `target`'s local scale.
    void ScaleCat(engine::Transform* target, const engine::Vector3& scaleTo);
};

}  // namespace game
