#include "engine/core/Scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Clocks advance in float-sized frame steps; a wait that is due "now" must not slip a frame
// because of rounding in the sum.
constexpr double kTimeEpsilon = 1e-6;

// Entries name their component by id, never by address: a component freed and another made in its
// memory are different owners.
bool Owns(const Ref<Component>& entryOwner, const Component* owner) {
    return owner && entryOwner.id() == owner->id();
}
}  // namespace

Scheduler::~Scheduler() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
}

void Scheduler::AddInvoke(Component* owner, const MethodKey& key, void (*call)(Component*, const MethodKey&),
                          float delay, float repeatRate) {
    Time& t = Runtime::Current().time();
    invokes_.push_back({nextOrder_++, Ref<Component>(owner), key, call, t.gameTime + std::max(0.0f, delay),
                        repeatRate, false});
}

void Scheduler::CancelInvokes(const Component* owner, const MethodKey* key) {
    for (auto& e : invokes_)
        if (Owns(e.owner, owner) && (!key || e.key == *key)) e.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, const MethodKey* key) const {
    for (const auto& e : invokes_)
        if (!e.cancelled && Owns(e.owner, owner) && (!key || e.key == *key)) return true;
    return false;
}

void Scheduler::RunDueInvokes() {
    if (invokes_.empty()) return;
    const double now = Runtime::Current().time().gameTime + kTimeEpsilon;
    // Earliest first; equal times in the order they were scheduled. The list is kept across frames
    // (a frame allocates nothing for it); what the calls schedule waits for the next pass.
    std::vector<std::pair<double, uint64_t>>& due = dueInvokes_;
    due.clear();
    for (const auto& e : invokes_)
        if (!e.cancelled && e.due <= now) due.push_back({e.due, e.order});
    std::sort(due.begin(), due.end());
    for (const auto& entry : due) {
        const uint64_t id = entry.second;
        // Orders are handed out in increasing order as entries are appended (and erasing keeps
        // the order): the list is sorted by it.
        auto it = std::lower_bound(invokes_.begin(), invokes_.end(), id,
                                   [](const InvokeEntry& e, uint64_t wanted) { return e.order < wanted; });
        if (it == invokes_.end() || it->order != id || it->cancelled) continue;
        Component* owner = it->owner.Get();
        if (!owner) {
            it->cancelled = true;
            continue;
        }
        auto call = it->call;
        MethodKey key = it->key;
        if (it->repeatRate > 0) {
            it->due += it->repeatRate;
        } else {
            it->cancelled = true;
        }
        // `it` may be invalidated by invokes added inside the call.
        ComponentLifecycle::SafeCall(owner, "Invoke", [&] { call(owner, key); });
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

CoroutineHandle Scheduler::StartRoutine(Component* owner, Coroutine routine) {
    if (!routine.valid()) return {};
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
        Debug::LogWarning("Coroutine couldn't be started because the game object '" +
                          (owner ? owner->gameObject()->name() : std::string("?")) + "' is inactive!");
        return {};
    }
    Coroutine::Handle h = routine.Release();
    uint64_t id = nextRoutineId_++;
    h.promise().routineId = id;
    routines_.push_back({id, Ref<Component>(owner), h, 0, false});
    Resume(routines_.size() - 1);
    return {id};
}

// Ids are handed out in increasing order just before their routine is appended, and compaction
// keeps the order, so the list is always sorted by id: a pass over many routines (a level full of
// guards) looks each one up in log time instead of scanning the list for every one of them.
Scheduler::Routine* Scheduler::FindRoutine(uint64_t id) {
    return const_cast<Routine*>(std::as_const(*this).FindRoutine(id));
}

const Scheduler::Routine* Scheduler::FindRoutine(uint64_t id) const {
    auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                               [](const Routine& r, uint64_t wanted) { return r.id < wanted; });
    return it != routines_.end() && it->id == id ? &*it : nullptr;
}

void Scheduler::Resume(size_t index) {
    uint64_t id = routines_[index].id;
    Coroutine::Handle h = routines_[index].handle;
    h.promise().wait = {};
    ++resumeDepth_;
    executing_.push_back(id);
    try {
        h.resume();
    } catch (...) {
        // unhandled_exception already logged it; the routine is over.
    }
    executing_.pop_back();
    --resumeDepth_;
    Routine* r = FindRoutine(id);
    if (!r) return;
    if (r->finished || h.done()) {
        Finish(*r);
        return;
    }
    Coroutine::Handle child = h.promise().pendingChild;
    if (child) {
        h.promise().pendingChild = {};
        uint64_t childId = nextRoutineId_++;
        child.promise().routineId = childId;
        h.promise().wait.kind = WaitKind::Child;
        h.promise().wait.childId = childId;
        routines_.push_back({childId, r->owner, child, id, false});
        Resume(routines_.size() - 1);
    }
}

void Scheduler::Finish(Routine& r) {
    r.finished = true;
    // A routine that is running cannot be destroyed under itself: its frame goes when it returns.
    if (std::find(executing_.begin(), executing_.end(), r.id) != executing_.end()) return;
    if (r.handle) {
        Coroutine::Handle h = r.handle;
        r.handle = {};
        h.destroy();
    }
}

void Scheduler::StopRoutine(CoroutineHandle handle) {
    if (!handle) return;
    Routine* r = FindRoutine(handle.id);
    if (!r || r->finished) return;
    std::vector<uint64_t> children;
    for (auto& other : routines_)
        if (other.parentId == handle.id && !other.finished) children.push_back(other.id);
    Finish(*r);
    for (uint64_t c : children)
        StopRoutine({c});
}

void Scheduler::StopRoutinesOf(const Component* owner) {
    for (auto& r : routines_)
        if (!r.finished && Owns(r.owner, owner)) Finish(r);
}

bool Scheduler::IsReady(Routine& r, bool endOfFramePass) const {
    const WaitState& w = r.handle.promise().wait;
    Runtime& rt = Runtime::Current();
    const Time& t = rt.time();
    if (w.kind == WaitKind::EndOfFrame) return endOfFramePass;
    if (endOfFramePass) return false;
    if (w.kind == WaitKind::Child) {
        const Routine* child = FindRoutine(w.childId);
        return !child || child->finished;
    }
    // Every other wait lasts at least until the next frame.
    if (t.frames <= w.frame) return false;
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::GameTime:
            return t.gameTime + kTimeEpsilon >= w.wakeTime;
        case WaitKind::RealTime:
            return t.realTime + kTimeEpsilon >= w.wakeTime;
        case WaitKind::Until:
            return !w.predicate || w.predicate();
        default:
            return true;
    }
}

void Scheduler::RunRoutines() {
    RunPass(false);
}

void Scheduler::RunEndOfFrameRoutines() {
    RunPass(true);
}

void Scheduler::RunPass(bool endOfFramePass) {
    if (routines_.empty()) return;
    // Routines started during the pass have already run to their first wait: this pass leaves them.
    // The list of ids is kept across frames, so a frame allocates nothing for it.
    std::vector<uint64_t>& ids = passRoutines_;
    ids.clear();
    for (const auto& r : routines_)
        if (!r.finished && (!endOfFramePass || r.handle.promise().wait.kind == WaitKind::EndOfFrame))
            ids.push_back(r.id);
    for (uint64_t id : ids) {
        Routine* r = FindRoutine(id);
        if (!r || r->finished) continue;
        Component* owner = r->owner.Get();
        if (!owner) {
            Finish(*r);
            continue;
        }
        bool ready = false;
        ComponentLifecycle::SafeCall(owner, "coroutine wait", [&] { ready = IsReady(*r, endOfFramePass); });
        if (!ready) continue;
        // A WaitUntil predicate may have started routines, which moves the list: look this one up again.
        r = FindRoutine(id);
        if (r && !r->finished) Resume(static_cast<size_t>(r - routines_.data()));
    }
    Compact();
}

void Scheduler::Compact() {
    if (resumeDepth_ > 0) return;
    for (auto& r : routines_) {
        if (r.finished && r.handle) {
            Coroutine::Handle h = r.handle;
            r.handle = {};
            h.destroy();
        }
    }
    std::erase_if(routines_, [](const Routine& r) { return r.finished; });
}

void Scheduler::AddDelayedDestroy(Object* object, float delay) {
    destroys_.push_back({object->id(), Runtime::Current().time().gameTime + delay});
}

void Scheduler::RunDueDestroys() {
    if (destroys_.empty()) return;
    const double now = Runtime::Current().time().gameTime + kTimeEpsilon;
    std::vector<ObjectId>& due = dueDestroys_;
    due.clear();
    std::erase_if(destroys_, [&](const DelayedDestroy& d) {
        if (d.due > now) return false;
        due.push_back(d.object);
        return true;
    });
    for (ObjectId id : due)
        Object::Destroy(ResolveObject(id));
}

// Awaitables record the frame they were created in: every timed wait lasts at least one frame.
static WaitState MakeWait(WaitKind kind, double wake = 0) {
    WaitState w;
    w.kind = kind;
    w.wakeTime = wake;
    if (Runtime* rt = Runtime::CurrentOrNull()) w.frame = rt->time().frames;
    return w;
}

detail::WaitAwaiter WaitForSeconds::operator co_await() const {
    return {MakeWait(WaitKind::GameTime, Runtime::Current().time().gameTime + seconds)};
}
detail::WaitAwaiter WaitForSecondsRealtime::operator co_await() const {
    return {MakeWait(WaitKind::RealTime, Runtime::Current().time().realTime + seconds)};
}
detail::WaitAwaiter NextFrame::operator co_await() const {
    return {MakeWait(WaitKind::NextFrame)};
}
detail::WaitAwaiter WaitForEndOfFrame::operator co_await() const {
    return {MakeWait(WaitKind::EndOfFrame)};
}
detail::WaitAwaiter WaitUntil::operator co_await() const {
    WaitState w = MakeWait(WaitKind::Until);
    w.predicate = predicate;
    return {std::move(w)};
}
detail::WaitAwaiter WaitWhile::operator co_await() const {
    WaitState w = MakeWait(WaitKind::Until);
    auto p = predicate;
    w.predicate = [p] { return !p(); };
    return {std::move(w)};
}

void Coroutine::promise_type::unhandled_exception() {
    CallLoggingExceptions("coroutine", [] { throw; });
}

}  // namespace engine
