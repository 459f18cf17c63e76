#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cassert>

namespace engine {

TweenSystem& TweenSystem::Current() {
    return Runtime::Current().Get<TweenSystem>();
}

TweenHandle TweenSystem::Add(std::shared_ptr<Tween> tween) {
    assert(tween && !tween->isNested());
    TweenHandle handle(tween);
    tweens_.push_back(std::move(tween));
    return handle;
}

void TweenSystem::OnLateTick(float deltaTime, float unscaledDeltaTime) {
    // Only the tweens present when the update began play now: a tween created by a callback
    // below starts on the next update. Nothing is removed from the list until Compact, so the
    // indices stay valid while callbacks add tweens.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Tween* tween = tweens_[i].get();
        if (tween->killed_ || tween->parent_) continue;
        if (!tween->LinksAlive()) {
            tween->Kill(false);
            continue;
        }
        if (tween->paused_) continue;
        tween->Tick(tween->unscaled_ ? unscaledDeltaTime : deltaTime);
    }
    Compact();
}

void TweenSystem::OnShutdown() {
    // The Runtime is going away: nothing plays, no callback runs.
    for (auto& tween : tweens_)
        tween->killed_ = true;
    tweens_.clear();
}

void TweenSystem::Compact() {
    const auto gone =
        std::stable_partition(tweens_.begin(), tweens_.end(),
                              [](const std::shared_ptr<Tween>& t) { return !t->killed_ && !t->parent_; });
    if (gone == tweens_.end()) return;
    // The dropped tweens are destroyed after the list is whole again: what their callbacks
    // captured may do anything in its destructor, even start a tween.
    std::vector<std::shared_ptr<Tween>> dropped(std::make_move_iterator(gone),
                                                std::make_move_iterator(tweens_.end()));
    tweens_.erase(gone, tweens_.end());
}

template <class Match>
int TweenSystem::KillMatching(const Match& match, bool complete) {
    // Tweens that the killed tweens' callbacks create are new and are left alone.
    const size_t count = tweens_.size();
    int killed = 0;
    for (size_t i = 0; i < count; ++i) {
        Tween* tween = tweens_[i].get();
        if (tween->IsDead() || tween->parent_ || !match(*tween)) continue;
        if (complete) tween->Complete();
        tween->Kill(true);
        ++killed;
    }
    return killed;
}

template <class Match>
bool TweenSystem::AnyMatching(const Match& match) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<Tween>& t) {
        return !t->IsDead() && !t->parent_ && !t->complete_ && match(*t);
    });
}

int TweenSystem::KillTarget(ObjectId target, bool complete) {
    if (!target) return 0;
    return KillMatching([&](const Tween& t) { return t.target_ == target; }, complete);
}

int TweenSystem::KillId(std::string_view id, bool complete) {
    if (id.empty()) return 0;
    return KillMatching([&](const Tween& t) { return t.id_ == id; }, complete);
}

int TweenSystem::KillAll(bool complete) {
    return KillMatching([](const Tween&) { return true; }, complete);
}

bool TweenSystem::IsTweening(ObjectId target) const {
    if (!target) return false;
    return AnyMatching([&](const Tween& t) { return t.target_ == target; });
}

bool TweenSystem::IsTweening(std::string_view id) const {
    if (id.empty()) return false;
    return AnyMatching([&](const Tween& t) { return t.id_ == id; });
}

size_t TweenSystem::ActiveCount() const {
    return static_cast<size_t>(std::count_if(
        tweens_.begin(), tweens_.end(),
        [](const std::shared_ptr<Tween>& t) { return !t->IsDead() && !t->parent_ && !t->complete_; }));
}

}  // namespace engine
