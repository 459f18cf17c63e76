#pragma once
// The Runtime owns every engine subsystem. Exactly one Runtime is current at a time; the static
// facades (Time, Debug, SceneManager, PlayerPrefs, ...) forward to it. Tests create their own
// Runtime, drive it with Step/RunFor and destroy it; creating a Runtime resets every registered
// static of the game and toolkit (see StaticRegistry.h).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/WalkCopy.h"

namespace engine {

class ObjectTable;
class Scheduler;
class SceneManagerState;
class Time;
class Component;
class ComponentLifecycle;

struct RuntimeOptions {
    // Headless: simulated clocks that advance only with Step. Windowed: clocks from the system.
    bool headless = true;
    // Where save data lives. Empty: a fresh temporary folder, removed with the Runtime.
    std::filesystem::path dataDir;
    // The assets folder. Empty: $CATGETAWAY_ASSETS, else the source tree's assets folder.
    std::filesystem::path assetsDir;
    int screenWidth = 1080;
    int screenHeight = 1920;
    // Seed of the engine's random generator (Random::Range, Random::value).
    uint64_t randomSeed = 12345;
    // Frame length RunFor uses in headless runs.
    double frameTime = 1.0 / 60.0;
    // Where the run's network requests go: the machine's network (Real), a local stand-in that
    // answers like a reachable internet (Online: always reachable, every GET answered 200), or
    // nowhere (Offline: never reachable, every request fails). Headless runs time the answers by
    // their simulated clock either way (engine/platform/HttpClient.h).
    enum class Network { Real, Online, Offline };
    Network network = Network::Real;
    // No network reachability, whatever the machine says: the same as network = Offline.
    bool offline = false;
    // --set key=value pairs from the command line, kept for whoever wants them (the toolkit's
    // runtime configuration overrides).
    std::vector<std::pair<std::string, std::string>> settings;
    // Values of the command-line flags other layers registered (engine/app/CommandLine.h), by
    // flag name ("--analytics-log" → "events.jsonl"; "1" for switches).
    std::map<std::string, std::string> flags;
    // Every value of the repeatable flags, in command-line order ("--ads-sim" → {"fill=0", ...}).
    std::map<std::string, std::vector<std::string>> repeatedFlags;
    // Echo log lines to the terminal (stdout), colour tags as colours when it is a terminal that
    // takes them (not with NO_COLOR or TERM=dumb). Tests keep this off and read the capture.
    bool logToTerminal = false;
    // Also write every log line to this file as "[%9.3f] text" with the real clock, as plain text
    // (colour tags removed). Must be a regular file (see OutputFile).
    std::filesystem::path logFile;
};

// A subsystem is created on first use (Runtime::Get<T>()) and lives until the Runtime ends.
// Hooks are called at fixed points of the frame; see Runtime::Step for the order.
class RuntimeSubsystem {
public:
    virtual ~RuntimeSubsystem() = default;
    // Phase 2, after the main-thread queue: input devices and UI routing.
    virtual void OnInput() {}
    // Phase 3, once per fixed step, after every FixedUpdate: the physics step and its callbacks.
    virtual void OnFixedStep(float /*fixedDeltaTime*/) {}
    // Phase 6, after invokes and coroutines: tweens (scaled and unscaled deltas).
    virtual void OnLateTick(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}
    // Phase 8: drawing (windowed runs only).
    virtual void OnRender() {}
    // Phase 9, after deferred destruction and scene loads.
    virtual void OnEndOfFrame() {}
    // Called before the Runtime tears its scenes down, while every object still exists.
    virtual void OnShutdown() {}
    // Lower runs first among subsystems at the same hook.
    virtual int Order() const { return 0; }
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The current Runtime. Asserts that one exists.
    static Runtime& Current();
    static Runtime* CurrentOrNull();

    // One frame, `dt` seconds of real time long (the game clock advances dt × timeScale).
    void Step(double dt);
    // Steps of options().frameTime until `seconds` of real time have passed.
    void RunFor(double seconds);
    void RunFrames(int frames);
    // Steps until `done` returns true or `maxSeconds` of real time have passed; true when done.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);

    // Application events, forwarded to every live component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    // Sends OnApplicationQuit and asks the main loop to stop.
    void Quit(int exitCode = 0);
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }
    // The status the run ends with, when something after Quit decides it (a signal, a file that
    // could not be written).
    void SetExitCode(int exitCode) { exitCode_ = exitCode; }

    // Start-up cannot go on (no level to load, a settings asset missing): `message`, which says
    // what to fix, is logged as an error, and the main loop ends the run with status 1 and the
    // message as its last words. Only the first call counts.
    void FailStart(std::string message);
    const std::string& startFailure() const { return startFailure_; }

    // A file the run writes for someone (the log file, the analytics log) could not be written;
    // `what` names it and says why. Said on stderr at once; the main loop says it again at the end
    // and fails the run.
    void NoteOutputFailure(std::string what);
    const std::vector<std::string>& outputFailures() const { return outputFailures_; }

    const RuntimeOptions& options() const { return options_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& assetsDir() const { return assetsDir_; }

    Time& time() { return *time_; }
    LogSystem& log() { return log_; }
    Scheduler& scheduler() { return *scheduler_; }
    SceneManagerState& scenes() { return *scenes_; }
    ObjectTable& objects() { return *objects_; }
    ComponentLifecycle& lifecycle() { return *lifecycle_; }
    const std::shared_ptr<MainThreadQueue>& mainThreadQueue() { return mainThreadQueue_; }

    // The subsystem of type T, created on first use with T(Runtime&) or T().
    template <class T>
    T& Get();
    template <class T>
    T* Find();

    // A key-value map of facts about the run that components may add to (the --report file).
    std::map<std::string, std::string>& reportFields() { return reportFields_; }

    bool isShuttingDown() const { return shuttingDown_; }

private:
    // Calls call(subsystem) for each subsystem present now, in hook order.
    template <class Call>
    void ForEachHook(Call&& call);
    template <class T>
    static std::unique_ptr<RuntimeSubsystem> MakeSubsystem(Runtime& runtime);
    RuntimeSubsystem& AddSubsystem(std::type_index type, std::unique_ptr<RuntimeSubsystem> subsystem);
    void RunFixedSteps();

    RuntimeOptions options_;
    std::filesystem::path dataDir_;
    std::filesystem::path assetsDir_;
    bool ownsDataDir_ = false;
    LogSystem log_;
    std::unique_ptr<ObjectTable> objects_;
    std::unique_ptr<Time> time_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ComponentLifecycle> lifecycle_;
    std::unique_ptr<SceneManagerState> scenes_;
    std::shared_ptr<MainThreadQueue> mainThreadQueue_;
    std::map<std::type_index, RuntimeSubsystem*> subsystemsByType_;
    std::vector<std::unique_ptr<RuntimeSubsystem>> subsystems_;  // creation order
    std::vector<RuntimeSubsystem*> hookOrder_;                   // sorted by Order()
    WalkCopy<RuntimeSubsystem*> hookWalk_;
    std::map<std::string, std::string> reportFields_;
    Runtime* previous_ = nullptr;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    std::string startFailure_;
    std::vector<std::string> outputFailures_;
    bool shuttingDown_ = false;
    double fixedAccumulator_ = 0;
};

template <class T>
std::unique_ptr<RuntimeSubsystem> Runtime::MakeSubsystem(Runtime& runtime) {
    if constexpr (std::is_constructible_v<T, Runtime&>) {
        return std::make_unique<T>(runtime);
    } else {
        return std::make_unique<T>();
    }
}

template <class T>
T& Runtime::Get() {
    static_assert(std::is_base_of_v<RuntimeSubsystem, T>);
    auto it = subsystemsByType_.find(std::type_index(typeid(T)));
    if (it != subsystemsByType_.end()) return static_cast<T&>(*it->second);
    return static_cast<T&>(AddSubsystem(std::type_index(typeid(T)), MakeSubsystem<T>(*this)));
}

template <class T>
T* Runtime::Find() {
    auto it = subsystemsByType_.find(std::type_index(typeid(T)));
    return it == subsystemsByType_.end() ? nullptr : static_cast<T*>(it->second);
}

}  // namespace engine
