#pragma once
// Delayed calls (the Invoke family), routines and delayed destruction of one Runtime. Entries hold
// Ref handles to their component, so a destroyed component's entries are dropped, never run.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Ref.h"

namespace engine {

class Scheduler {
public:
    ~Scheduler();

    // Invokes, on the game clock. repeatRate < 0 means once.
    void AddInvoke(Component* owner, const MethodKey& key, void (*call)(Component*, const MethodKey&),
                   float delay, float repeatRate);
    void CancelInvokes(const Component* owner, const MethodKey* key);  // null key: all of owner's
    bool IsInvoking(const Component* owner, const MethodKey* key) const;

    // Routines. Start runs the routine at once up to its first wait.
    CoroutineHandle StartRoutine(Component* owner, Coroutine routine);
    void StopRoutine(CoroutineHandle handle);
    // Stops every routine of `owner` (deactivation, destruction, StopAllCoroutines).
    void StopRoutinesOf(const Component* owner);
    size_t RunningRoutineCount() const { return routines_.size(); }

    // Destroy(object, delay): the destruction is queued when the game clock reaches the time.
    void AddDelayedDestroy(Object* object, float delay);

    // Frame phases (called by the Runtime).
    void RunDueInvokes();
    void RunRoutines();
    void RunEndOfFrameRoutines();
    void RunDueDestroys();

private:
    struct InvokeEntry {
        uint64_t order;
        Ref<Component> owner;  // its id names the owner even once the owner is gone
        MethodKey key;
        void (*call)(Component*, const MethodKey&);
        double due;
        float repeatRate;
        bool cancelled = false;
    };
    struct Routine {
        uint64_t id;
        Ref<Component> owner;
        Coroutine::Handle handle;
        uint64_t parentId = 0;
        bool finished = false;
    };
    struct DelayedDestroy {
        ObjectId object;
        double due;
    };
    bool IsReady(Routine& routine, bool endOfFramePass) const;
    // Resumes every routine that is ready: the routine pass of a frame, or its end-of-frame pass.
    void RunPass(bool endOfFramePass);
    // Resumes `routine` once; afterwards it is either waiting again or finished.
    void Resume(size_t index);
    void Finish(Routine& routine);
    Routine* FindRoutine(uint64_t id);
    const Routine* FindRoutine(uint64_t id) const;
    void Compact();

    std::vector<InvokeEntry> invokes_;
    std::vector<Routine> routines_;
    std::vector<DelayedDestroy> destroys_;
    // Working lists of the passes, kept so that a frame allocates nothing for them.
    std::vector<std::pair<double, uint64_t>> dueInvokes_;
    std::vector<uint64_t> passRoutines_;
    std::vector<ObjectId> dueDestroys_;
    uint64_t nextOrder_ = 1;
    uint64_t nextRoutineId_ = 1;
    int resumeDepth_ = 0;
    std::vector<uint64_t> executing_;  // routines whose code is on the stack right now
};

}  // namespace engine
