#pragma once
// PortEnterController: a teleport portal. When the cat enters it, the cat loses control and, keeping
// its height throughout, slides to the portal's centre (0.3 s), shrinks to nothing (0.3 s), appears
// at portExitTarget while the exit's particle effect plays, grows back to its size (0.3 s), and gets
// control back: 0.9 s in all, every step linear.
//
// The exit is a plain marker (not a portal), so the cat does not bounce back. Its child 0 / child 0 /
// child 0 carries the particle effect.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class PortEnterController : public engine::Component {
public:
    // Where the cat comes out.
    engine::Ref<engine::Transform> portExitTarget;

    static constexpr float kStepDuration = 0.3f;
    static constexpr float kShrunkScale = 0.0001f;

    void OnTriggerEnter(engine::Collider* other) override;

    // The particle effect under the exit (child 0 / child 0 / child 0), or null. Valid for the call.
    engine::ParticleSystem* ExitEffect() const;

private:
    void Teleport();
};

}  // namespace game
