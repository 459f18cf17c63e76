/*
 * Builds a timeline of tweens and callbacks and plays it by moving a cursor along it. The handle's
 * methods pass through Editable, which stops changes once the sequence has started or is nested,
 * and then add items sorted by start time. During play, Apply turns progress into a timeline
 * position and MoveTo brings the items there. A callback may kill or move the sequence in the
 * middle of this, so killed_ and serial_ are checked after each forward step.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"

namespace engine {
namespace {

void Warn(const char* operation, const char* problem) {
    Debug::LogWarning(std::string("Sequence::") + operation + ": " + problem);
}

}  // namespace

Sequence::Sequence(const std::shared_ptr<SequenceTween>& sequence)
    : TweenHandle(std::weak_ptr<Tween>(sequence)) {}

// Returns null silently when the handle has no tween, and with a warning when the sequence is
// locked. The callers below then skip the edit and still return the handle, so a chain of calls
// carries on.
SequenceTween* Sequence::Editable(const char* operation) const {
    // Only Sequence handles are made from a SequenceTween, so the cast is safe.
    auto* sequence = static_cast<SequenceTween*>(Get());
    if (!sequence) return nullptr;
    if (sequence->isStarted() || sequence->isNested()) {
        Warn(operation, "the sequence has already started or sits inside another sequence; it cannot change");
        return nullptr;
    }
    return sequence;
}

Sequence Sequence::Append(const TweenHandle& tween) const {
    if (SequenceTween* s = Editable("Append")) s->Insert(s->end(), tween, "Append");
    return *this;
}

Sequence Sequence::Join(const TweenHandle& tween) const {
    if (SequenceTween* s = Editable("Join")) s->Insert(s->lastInsertPosition(), tween, "Join");
    return *this;
}

Sequence Sequence::Insert(float atPosition, const TweenHandle& tween) const {
    // Negative positions are raised to 0, which keeps every start above the cursor's -1 "before
    // the loop" value.
    if (SequenceTween* s = Editable("Insert")) s->Insert(std::max(0.0f, atPosition), tween, "Insert");
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (SequenceTween* s = Editable("AppendInterval")) s->AppendInterval(std::max(0.0f, seconds));
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    if (SequenceTween* s = Editable("AppendCallback")) s->InsertCallback(s->end(), std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atPosition, std::function<void()> callback) const {
    if (SequenceTween* s = Editable("InsertCallback"))
        s->InsertCallback(std::max(0.0f, atPosition), std::move(callback));
    return *this;
}

SequenceTween::SequenceTween() : Tween(0.0f) {
    ease_ = Ease::Linear;
}

// The checks come before any change, so a refused tween is left as it was.
bool SequenceTween::Insert(double atPosition, const TweenHandle& handle, const char* operation) {
    std::shared_ptr<Tween> tween = handle.tween_.lock();
    if (!tween || tween->IsDead()) {
        Warn(operation, "the tween has already ended");
        return false;
    }
    if (tween.get() == this || tween->isNested()) {
        Warn(operation, "the tween is already inside a sequence");
        return false;
    }
    if (tween->isStarted()) {
        Warn(operation, "the tween has already started; only fresh tweens can join a sequence");
        return false;
    }
    // loops_ has to be cut to 1 before FullDuration is read below, or the item would have no
    // finite length.
    if (tween->infiniteLoops()) {
        Warn(operation, "infinite loops cannot play inside a sequence; the tween plays once");
        tween->loops_ = 1;
    }
    tween->parent_ = this;  // from now on the system skips it and drops it from its list
    Item item;
    // The delay moves the item but not lastInsert_. A tween with delay 0.5 and length 1 added at 2
    // starts at 2.5 and stretches the timeline to 3.5, while a following Join still lands at 2.
    item.start = atPosition + tween->delay_;
    item.length = tween->FullDuration();
    item.tween = std::move(tween);
    duration_ = static_cast<float>(std::max<double>(duration_, item.start + item.length));
    lastInsert_ = atPosition;
    Place(std::move(item));
    return true;
}

void SequenceTween::InsertCallback(double atPosition, std::function<void()> callback) {
    Item item;
    item.start = atPosition;
    item.callback = std::move(callback);
    // A callback beyond the current end stretches the timeline, so that the cursor can reach it.
    duration_ = static_cast<float>(std::max<double>(duration_, atPosition));
    lastInsert_ = atPosition;
    Place(std::move(item));
}

void SequenceTween::AppendInterval(double seconds) {
    // Taken before duration_ grows, so a following Join lands at the start of the interval. No
    // item is stored; the longer duration is the whole effect.
    lastInsert_ = duration_;
    duration_ = static_cast<float>(duration_ + seconds);
}

void SequenceTween::Place(Item item) {
    // upper_bound places an item after those with an equal start, so ties keep the order in which
    // they were added.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.start,
                               [](double start, const Item& other) { return start < other.start; });
    items_.insert(at, std::move(item));
}

bool SequenceTween::LinksAlive() const {
    if (!Tween::LinksAlive()) return false;
    return std::all_of(items_.begin(), items_.end(),
                       [](const Item& item) { return !item.tween || item.tween->LinksAlive(); });
}

void SequenceTween::Startup() {
    cursor_ = -1;
    loop_ = 0;
}

void SequenceTween::Apply(float progress, int loop) {
    const bool fire = callbacksEnabled();
    // Clamping keeps an overshooting ease within the timeline.
    const double target =
        std::clamp(static_cast<double>(progress) * duration_, 0.0, static_cast<double>(duration_));
    const uint64_t serial = serial_;
    if (loop != loop_) {
        // Finish the loop that ended (its last callbacks and completions are due), then set up
        // the new one: Restart rewinds everything; Yoyo just turns around.
        const bool wasBackward = loopType() == LoopType::Yoyo && loop_ % 2 == 1;
        MoveTo(wasBackward ? 0.0 : duration_, fire && !wasBackward);
        if (killed_ || serial_ != serial) return;
        if (loopType() != LoopType::Yoyo) MoveTo(0.0, false);
        loop_ = loop;
        // A forward loop begins before 0 so that callbacks at position 0 fire again. A backward
        // Yoyo loop keeps the cursor at the end and runs down from there.
        if (!(loopType() == LoopType::Yoyo && loop % 2 == 1)) cursor_ = -1;
    }
    MoveTo(target, fire);
}

void SequenceTween::MoveTo(double to, bool fireCallbacks) {
    const uint64_t serial = serial_;
    // Forward, items are visited by start time, so an earlier tween reaches its place before a
    // later one starts and captures its values. A step past a short tween clamps local to its
    // length and still finishes it.
    if (to >= cursor_) {
        for (Item& item : items_) {
            if (item.tween) {
                if (item.lastLocal < 0 && to < item.start) continue;  // not reached yet
                const double local = std::clamp(to - item.start, 0.0, item.length);
                if (local == item.lastLocal) continue;
                item.lastLocal = local;
                item.tween->Goto(local, fireCallbacks);
            } else if (fireCallbacks && item.start > cursor_ && item.start <= to) {
                Invoke(item.callback);
            }
            if (killed_ || serial_ != serial) return;  // a callback killed or moved the sequence
        }
    } else {
        // Backward, the order is reversed so that the earliest tween of an object has the last
        // word. With moves A at 0 to 1 and B at 1 to 2, a rewind to 0 puts B at its start and then
        // A at its own. Tweens not yet reached are left alone, as they have no start values to
        // return to.
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (!it->tween || it->lastLocal < 0) continue;
            const double local = std::clamp(to - it->start, 0.0, it->length);
            if (local == it->lastLocal) continue;
            it->lastLocal = local;
            it->tween->Goto(local, false);
        }
    }
    cursor_ = to;
}

void SequenceTween::OnKilled(bool fireOnKill) {
    for (Item& item : items_) {
        if (item.tween) item.tween->Kill(fireOnKill);
    }
}

}  // namespace engine
