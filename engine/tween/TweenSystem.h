#pragma once
// TweenSystem: the Runtime subsystem that owns and updates every tween that plays on its own
// (tweens inside a Sequence belong to the sequence). It updates in the frame's late tick, after
// invokes and routines and before LateUpdate: scaled tweens with the game delta, unscaled ones
// with the real delta. Tweens added during an update (for example from an OnComplete) wait for
// the next one. A tween whose linked object has been destroyed is killed silently at its update.
// Game code goes through Tweens (Tweens.h) rather than using this class directly.

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class TweenSystem : public RuntimeSubsystem {
public:
    // The current Runtime's system (created on first use).
    static TweenSystem& Current();

    // Takes ownership of a new tween; it plays from the next update.
    TweenHandle Add(std::shared_ptr<Tween> tween);

    // Kill the tweens playing on their own whose target (or id) matches; with `complete` they
    // jump to their end first. Return how many were killed.
    int KillTarget(ObjectId target, bool complete);
    int KillId(std::string_view id, bool complete);
    int KillAll(bool complete);
    bool IsTweening(ObjectId target) const;
    bool IsTweening(std::string_view id) const;
    // Tweens playing on their own that are still active (paused ones included).
    size_t ActiveCount() const;

    void OnLateTick(float deltaTime, float unscaledDeltaTime) override;
    void OnShutdown() override;

private:
    template <class Match>
    int KillMatching(const Match& match, bool complete);
    template <class Match>
    bool AnyMatching(const Match& match) const;
    // Drops killed tweens and tweens that moved into a sequence.
    void Compact();

    std::vector<std::shared_ptr<Tween>> tweens_;
    std::vector<std::shared_ptr<Tween>> dropped_;  // Compact's working list
};

}  // namespace engine
