/*
 * Builds the engine's subsystems, drives them frame by frame and takes them down again. Step
 * advances the clocks, then passes control through the queue, input, fixed steps, updates,
 * scheduler, rendering and deferred destruction in a fixed order; RunFor, RunFrames and RunUntil
 * just repeat it. Subsystem hooks run from one list sorted by Order(). The constructor makes this
 * Runtime current and the destructor restores the previous one, so nested Runtimes must end in
 * reverse order of creation.
 */
#include "engine/core/Runtime.h"

#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/OutputFile.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManagerState.h"
#include "engine/core/Scheduler.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
Runtime* gCurrent = nullptr;

// Frames longer than this (the app coming back from the background) advance the game clock by
// this much only.
constexpr double kMaxGameDelta = 0.25;
constexpr int kMaxFixedStepsPerFrame = 8;

// Used when the options name no folder. An environment variable that is set but empty counts as
// unset, then the compiled-in folder applies, then "assets" relative to the working directory.
std::filesystem::path DefaultAssetsDir() {
    if (const char* env = std::getenv("CATGETAWAY_ASSETS"); env && *env) return env;
#ifdef CATGETAWAY_SOURCE_ASSETS
    return CATGETAWAY_SOURCE_ASSETS;
#else
    return "assets";
#endif
}

std::filesystem::path MakeTemporaryDataDir() {
    // mkdtemp writes the chosen name over the six X's in place, so it needs a mutable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "catgetaway-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path() / "catgetaway-data";
    return pattern;
}
}  // namespace

Runtime& Runtime::Current() {
    assert(gCurrent && "no engine::Runtime exists");
    return *gCurrent;
}

Runtime* Runtime::CurrentOrNull() {
    return gCurrent;
}

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
    // Remembered so that the destructor can make the outer Runtime current again.
    previous_ = gCurrent;
    gCurrent = this;
    StaticRegistry::ResetAll();
    Random::InitState(options_.randomSeed);

    if (options_.dataDir.empty()) {
        dataDir_ = MakeTemporaryDataDir();
        ownsDataDir_ = true;
    } else {
        dataDir_ = options_.dataDir;
    }
    assetsDir_ = options_.assetsDir.empty() ? DefaultAssetsDir() : options_.assetsDir;

    time_ = std::make_unique<Time>();
    // Reads the clock through this Runtime's own time_ at each call, so time_ has to be created
    // first.
    log_.clock = [this] { return time_->realTime; };
    if (options_.logToTerminal) {
        const bool ansi = TerminalWantsColour(isatty(fileno(stdout)));
        log_.AddSink([ansi](const LogLine& line) {
            std::string text = RenderLogForTerminal(line.text, ansi);
            const char* prefix = line.type == LogType::Error     ? "error: "
                                 : line.type == LogType::Warning ? "warning: "
                                                                 : "";
            std::fprintf(stdout, "%s%s\n", prefix, text.c_str());
            // stdout is usually fully buffered when piped, so flushing each line makes it appear
            // at once.
            std::fflush(stdout);
        });
    }
    if (!options_.logFile.empty()) {
        // Plain text: the colour tags of toolkit lines belong to a terminal, not to a file.
        auto file = std::make_shared<OutputFile>();
        std::string error;
        if (!file->Open(options_.logFile, OutputFile::Mode::Replace, error)) {
            NoteOutputFailure("the log file cannot be written: " + error);
        } else {
            // The sink shares ownership of the file, which keeps it open after this block ends.
            log_.AddSink([this, file](const LogLine& line) {
                // After the first failed write the sink goes quiet, so a full disk is reported
                // once and not for every later line.
                if (!file->error().empty()) return;
                char stamp[32];
                // Right-aligns the seconds in nine columns: 1.5 becomes "[    1.500] ".
                std::snprintf(stamp, sizeof stamp, "[%9.3f] ", line.realTime);
                if (!file->Write(stamp + RenderLogForTerminal(line.text, false) + '\n'))
                    NoteOutputFailure("writing the log file " + file->path().string() +
                                      " failed: " + file->error());
            });
        }
    }
    objects_ = std::make_unique<ObjectTable>();
    scheduler_ = std::make_unique<Scheduler>();
    lifecycle_ = std::make_unique<ComponentLifecycle>();
    mainThreadQueue_ = std::make_shared<MainThreadQueue>();
    scenes_ = std::make_unique<SceneManagerState>();
}

// The order matters: OnShutdown runs while scenes still exist, then scenes unload and pending
// destroys are flushed, and only then do the subsystems go. The object table is not reset here, so
// it outlives them all and is freed with the members.
Runtime::~Runtime() {
    shuttingDown_ = true;
    for (RuntimeSubsystem* s : hookOrder_)
        s->OnShutdown();
    scenes_->UnloadAll();
    lifecycle_->FlushDestroys();
    mainThreadQueue_->Close();
    // Subsystems go in reverse order of creation, while the scheduler and object table still exist.
    while (!subsystems_.empty()) {
        subsystems_.pop_back();
    }
    subsystemsByType_.clear();
    hookOrder_.clear();
    scenes_.reset();
    scheduler_.reset();
    lifecycle_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::filesystem::remove_all(dataDir_, ec);
    }
    StaticRegistry::ResetAll();
    gCurrent = previous_;
}

// The subsystem is already constructed when it arrives here. If its constructor called Get for
// another one, that one was added first and is therefore destroyed after it.
RuntimeSubsystem& Runtime::AddSubsystem(std::type_index type, std::unique_ptr<RuntimeSubsystem> subsystem) {
    RuntimeSubsystem* raw = subsystem.get();
    subsystems_.push_back(std::move(subsystem));
    subsystemsByType_[type] = raw;
    hookOrder_.push_back(raw);
    // The stable sort keeps creation order among equals: adding a second subsystem of order 0 to a
    // list of orders 0 and 10 puts it between them.
    std::stable_sort(hookOrder_.begin(), hookOrder_.end(),
                     [](RuntimeSubsystem* a, RuntimeSubsystem* b) { return a->Order() < b->Order(); });
    return *raw;
}

// Spends the accumulated game time in whole steps and carries the remainder into the next frame.
// In each step every FixedUpdate runs before the subsystem hooks, and inFixedStep is true only
// during the two.
void Runtime::RunFixedSteps() {
    Time& t = *time_;
    int steps = 0;
    // The small tolerance lets a sum that rounding left just under one step still count as a step.
    while (fixedAccumulator_ + 1e-9 >= Time::kFixedDeltaTime && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        t.fixedGameTime += Time::kFixedDeltaTime;
        t.inFixedStep = true;
        lifecycle_->RunList(ComponentLifecycle::kFixedUpdate);
        ForEachHook([](RuntimeSubsystem* s) { s->OnFixedStep(Time::kFixedDeltaTime); });
        t.inFixedStep = false;
        ++steps;
    }
    // At the cap, the backlog is cut to one step at most. Otherwise a slow frame would leave more
    // steps to the next one, which would fall further behind.
    if (steps == kMaxFixedStepsPerFrame)
        fixedAccumulator_ = std::min(fixedAccumulator_, double(Time::kFixedDeltaTime));
}

void Runtime::Step(double dt) {
    assert(gCurrent == this && "stepping a Runtime that is not current");
    dt = std::max(0.0, dt);
    Time& t = *time_;
    // The cap applies before the scale: a dt of 0.5 at scale 2 gives 0.25 × 2 = 0.5 seconds of
    // game time. Real time still advances by the full dt.
    const double gameDelta = std::min(dt, kMaxGameDelta) * t.scale;
    t.frames += 1;
    t.realTime += dt;
    t.gameTime += gameDelta;
    t.unscaledFrameDelta = static_cast<float>(dt);
    t.frameDelta = static_cast<float>(gameDelta);
    fixedAccumulator_ += gameDelta;

    mainThreadQueue_->Drain();                               // 1
    ForEachHook([](RuntimeSubsystem* s) { s->OnInput(); });  // 2
    // Start runs before a component's first FixedUpdate as well as before its first Update.
    lifecycle_->RunStarts();
    RunFixedSteps();          // 3
    // Runs again because the fixed steps may have brought in new components, which need Start
    // before their first Update.
    lifecycle_->RunStarts();  // 4
    lifecycle_->RunList(ComponentLifecycle::kUpdate);
    scheduler_->RunDueInvokes();  // 5
    scheduler_->RunRoutines();
    scheduler_->RunDueDestroys();
    ForEachHook([&](RuntimeSubsystem* s) { s->OnLateTick(t.frameDelta, t.unscaledFrameDelta); });  // 6
    lifecycle_->RunList(ComponentLifecycle::kLateUpdate);                                          // 7
    ForEachHook([](RuntimeSubsystem* s) { s->OnRender(); });                                       // 8
    scheduler_->RunEndOfFrameRoutines();                                                           // 9
    lifecycle_->FlushDestroys();
    scenes_->EndOfFrame();
    // A second flush, so that destroys queued during the scenes' EndOfFrame finish in this frame.
    lifecycle_->FlushDestroys();
    ForEachHook([](RuntimeSubsystem* s) { s->OnEndOfFrame(); });
}

template <class Call>
void Runtime::ForEachHook(Call&& call) {
    // Only the subsystems present when the pass began take part (one may create another).
    hookWalk_.Walk(hookOrder_, call);
}

void Runtime::RunFor(double seconds) {
    // The tolerance absorbs rounding in the summed clock: one second at 1/60 takes 60 steps, not a
    // possible 61st.
    const double end = time_->realTime + seconds - 1e-9;
    while (time_->realTime < end && !quitRequested_)
        Step(options_.frameTime);
}

void Runtime::RunFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i)
        Step(options_.frameTime);
}

// The condition is tested before the limit, so it can succeed without a single step, and it still
// counts if it comes true on the last one.
bool Runtime::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    const double end = time_->realTime + maxSeconds;
    while (!done()) {
        if (time_->realTime >= end || quitRequested_) return false;
        Step(options_.frameTime);
    }
    return true;
}

namespace {
template <class F>
void ForEachAwakeComponent(F&& f) {
    // Handles are collected before any callback runs, because a callback may create or destroy
    // objects. One destroyed meanwhile resolves to null and is skipped.
    std::vector<Ref<Component>> targets;
    for (GameObject* go : GameObject::AllObjects(false))
        for (const auto& c : go->components())
            targets.emplace_back(c.get());
    for (auto& ref : targets)
        if (Component* c = ref.Get(); c && c->hasAwoken()) f(c);
}
}  // namespace

void Runtime::SendApplicationPause(bool paused) {
    ForEachAwakeComponent([paused](Component* c) {
        ComponentLifecycle::SafeCall(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    });
}

void Runtime::SendApplicationFocus(bool focused) {
    ForEachAwakeComponent([focused](Component* c) {
        ComponentLifecycle::SafeCall(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
    });
}

// Goes to stderr and not through the log, since the log file's own sink reports its failures here.
void Runtime::NoteOutputFailure(std::string what) {
    std::fprintf(stderr, "error: %s\n", what.c_str());
    outputFailures_.push_back(std::move(what));
}

void Runtime::FailStart(std::string message) {
    if (!startFailure_.empty()) return;
    Debug::LogError(message);
    startFailure_ = std::move(message);
}

void Runtime::Quit(int exitCode) {
    if (quitRequested_) return;
    // Set before the callbacks, so a component that calls Quit from OnApplicationQuit returns at
    // once and the first exit code stands.
    quitRequested_ = true;
    exitCode_ = exitCode;
    ForEachAwakeComponent([](Component* c) {
        ComponentLifecycle::SafeCall(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    });
}

}  // namespace engine
