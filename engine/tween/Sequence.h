#pragma once
// Sequence: a timeline of tweens and callbacks that plays as one tween. Build it right after
// creating it, before it starts (changes to a started or nested sequence are refused with a
// warning):
//
//     Sequence seq = Tweens::Sequence();
//     seq.Append(Tweens::LocalMoveY(panel, 0.0f, 0.25f))       // 0 .. 0.25
//         .Join(Tweens::Scale(panel, 1.0f, 0.25f))             // alongside the move
//         .AppendInterval(0.5f)                                // 0.25 .. 0.75
//         .AppendCallback([] { ... });                         // at 0.75
//     seq.SetUpdate(true).OnComplete(done);
//
// The sequence takes the tweens over: they leave the system's list, their own delay becomes a
// gap before them in the timeline, infinite loops inside a sequence play once (with a warning),
// and their handles stay readable but cannot control them. Each nested tween starts (captures
// its start values) when the sequence first reaches it, so a tween appended after a move of the
// same object starts where that move ended.
//
// The sequence itself is a tween: delay, loops (Restart rewinds every nested tween to its start
// before the next loop, Yoyo plays the timeline backward, Incremental counts as Restart), ease
// (Linear by default, applied to the whole timeline), clock, callbacks, Kill and Complete.
// Nested tweens and callbacks fire their callbacks only while the timeline plays forward. The
// whole sequence is killed silently when an object linked to one of its tweens is destroyed.

#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class SequenceTween;

class Sequence : public TweenHandle {
public:
    Sequence() = default;
    explicit Sequence(const std::shared_ptr<SequenceTween>& sequence);

    // At the end of the timeline.
    Sequence Append(const TweenHandle& tween) const;
    // At the start of the last tween, interval or callback added.
    Sequence Join(const TweenHandle& tween) const;
    // At `atPosition` seconds from the start of the timeline.
    Sequence Insert(float atPosition, const TweenHandle& tween) const;
    Sequence AppendInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float atPosition, std::function<void()> callback) const;

private:
    SequenceTween* Editable(const char* operation) const;
};

// The tween behind a Sequence handle.
class SequenceTween final : public Tween {
public:
    SequenceTween();

    // Adds `tween` at `atPosition` (its delay is added to that). False when it cannot be nested.
    bool Insert(double atPosition, const TweenHandle& tween, const char* operation);
    void InsertCallback(double atPosition, std::function<void()> callback);
    void AppendInterval(double seconds);
    double end() const { return duration_; }
    double lastInsertPosition() const { return lastInsert_; }
    bool LinksAlive() const override;

protected:
    void Startup() override;
    void Apply(float progress, int loop) override;
    void OnKilled(bool fireOnKill) override;

private:
    struct Item {
        double start = 0;
        double length = 0;
        std::shared_ptr<Tween> tween;  // null for a callback
        std::function<void()> callback;
        double lastLocal = -1;  // where the tween was last put, -1 = never
    };
    void Place(Item item);
    // Moves every item to timeline position `to` from the current one.
    void MoveTo(double to, bool fireCallbacks);

    std::vector<Item> items_;  // by start time, then insertion order
    double lastInsert_ = 0;
    double cursor_ = -1;  // timeline position of the last update; -1 = before the loop began
    int loop_ = 0;
};

}  // namespace engine
