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
    // The live tweens close up in order; the dropped ones are destroyed after the list is whole
    // again: what their callbacks captured may do anything in its destructor, even start a tween.
    // Both lists keep their storage, so a frame allocates nothing here.
    size_t kept = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (!tweens_[i]->killed_ && !tweens_[i]->parent_) {
            if (kept != i) tweens_[kept] = std::move(tweens_[i]);
            ++kept;
        } else {
            dropped_.push_back(std::move(tweens_[i]));
        }
    }
    if (dropped_.empty()) return;
    tweens_.resize(kept);
    std::vector<std::shared_ptr<Tween>> dying;
    dying.swap(dropped_);  // a destructor that ends in another Compact finds an empty list
    dying.clear();
    if (dropped_.empty()) dropped_.swap(dying);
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
