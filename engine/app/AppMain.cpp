#include "engine/app/AppMain.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "engine/app/CommandLine.h"
#include "engine/app/GameWindow.h"
#include "engine/app/InputRecorder.h"
#include "engine/app/InputScriptPlayer.h"
#include "engine/app/PrefsCommand.h"
#include "engine/app/RunReport.h"
#include "engine/app/RunSignals.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Core.h"
#include "engine/core/OutputFile.h"
#include "engine/platform/WallClock.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// How a run ends when it does not end well: the exit status, and what to say last.
struct RunEnd {
    int status = 0;
    std::string message;
};

// The start of a run shared by both loops: the wall clock, the input script and recording, the
// first scene. A status of 0 when the run can go on.
RunEnd StartRun(Runtime& runtime, AppOptions& options, std::optional<DateTime>& startClock,
                bool machineZone) {
    // The program keeps no in-memory copy of its log: that is for tests, and it would grow for the
    // whole run.
    runtime.log().SetCaptureEnabled(false);
    if (startClock) {
        if (machineZone) startClock->utcOffsetMinutes = WallClock::Now().utcOffsetMinutes;
        WallClock::Set(*startClock);
    }
    std::string error;
    if (!options.inputScript.empty() && !StartInputScript(runtime, options.inputScript, error))
        return {2, error};
    if (!options.recordInput.empty() && !StartInputRecording(runtime, options.recordInput, error))
        return {2, error};
    // The last error logged while the first scene loads is what stderr names when it fails.
    std::string why;
    const int errorSink = runtime.log().AddSink([&why](const LogLine& line) {
        if (line.type == LogType::Error) why = line.text;
    });
    bool loaded =
        options.firstScene.empty() ? SceneManager::LoadScene(0) : SceneManager::LoadScene(options.firstScene);
    runtime.log().RemoveSink(errorSink);
    if (!loaded) {
        return {1,
                "cannot start: " + (why.empty() ? std::string("the first scene could not be loaded") : why)};
    }
    return {};
}

bool LimitReached(const AppOptions& options, Runtime& runtime) {
    if (options.frames && Time::frameCount() >= *options.frames) return true;
    return options.seconds && runtime.time().realTime + 1e-9 >= *options.seconds;
}

// Whether both loops go on to another frame. Between frames, a quit signal (Ctrl-C, SIGTERM) and a
// start-up that cannot go on end the run through the same quit as closing the window.
bool KeepRunning(Runtime& runtime, const AppOptions& options) {
    if (!runtime.quitRequested()) {
        if (const int signal = PendingQuitSignal()) {
            runtime.Quit(128 + signal);
        } else if (!runtime.startFailure().empty()) {
            runtime.Quit(1);
        }
    }
    return !runtime.quitRequested() && !LimitReached(options, runtime);
}

// The end of every run that got a Runtime, however it went: OnApplicationQuit (the toolkit saves
// its records there), the report with the status the process ends with, then what went wrong,
// the reason the run could not start last.
int FinishRun(Runtime& runtime, const AppOptions& options, RunEnd end = {}) {
    if (end.status == 0 && !runtime.startFailure().empty())
        end = {1, "cannot start: " + runtime.startFailure()};
    runtime.Quit(end.status != 0 ? end.status : runtime.exitCode());
    if (end.status != 0) runtime.SetExitCode(end.status);
    // A log or analytics file that could not be written is a run that did not do what it was asked.
    if (runtime.exitCode() == 0 && !runtime.outputFailures().empty()) runtime.SetExitCode(1);
    std::string reportError;
    const bool reportWritten =
        options.reportFile.empty() || WriteRunReport(options.reportFile, runtime, reportError);
    std::fflush(stdout);
    for (const std::string& failure : runtime.outputFailures())
        std::cerr << "catgetaway: " << failure << "\n";
    if (!reportWritten) std::cerr << "catgetaway: --report: " << reportError << "\n";
    if (!end.message.empty()) std::cerr << "catgetaway: " << end.message << "\n";
    return runtime.exitCode() == 0 && !reportWritten ? 1 : runtime.exitCode();
}

// The files a run is asked to read or write are checked before anything runs, so that a mistyped
// path costs a message, not a whole run without its log or report. Empty when all can be used.
std::string CheckRunFiles(const AppOptions& options) {
    if (!options.runtime.assetsDir.empty() && !std::filesystem::is_directory(options.runtime.assetsDir))
        return "--assets: " + options.runtime.assetsDir.string() + " is not a folder";
    std::string error;
    for (const auto& [flag, file] : OutputFiles(options))
        if (!OutputFile::CheckWritable(file, error)) return flag + ": " + error;
    return "";
}

bool SaveScreenshot(const SceneRenderer& renderer, const std::filesystem::path& file) {
    std::string error;
    if (!WritePng(file, renderer.ReadScreen(), error)) {
        std::cerr << "catgetaway: --screenshot: " << error << "\n";
        return false;
    }
    return true;
}

// Opens the window (or, for a headless screenshot, an offscreen surface) and puts the renderer on
// it; null with `error`. The window must outlive the Runtime, whose renderer frees GL objects.
SceneRenderer* OpenDisplay(GameWindow& window, Runtime& runtime, const AppOptions& options, bool offscreen,
                           std::string& error) {
    WindowOptions w;
    w.screenWidth = options.runtime.screenWidth;
    w.screenHeight = options.runtime.screenHeight;
    w.offscreen = offscreen;
    if (!window.Open(w, error)) return nullptr;
    SceneRenderer& renderer = runtime.Get<SceneRenderer>();
    if (!renderer.Initialise(error)) return nullptr;
    renderer.SetDrawableSize(window.drawableWidth(), window.drawableHeight());
    return &renderer;
}

int RunHeadless(AppOptions& options, std::optional<DateTime> startClock, bool machineZone) {
    options.runtime.headless = true;
    // A headless run is a simulation: unless asked, it never depends on the machine's network.
    options.runtime.network = options.network.value_or(RuntimeOptions::Network::Online);
    GameWindow window;
    Runtime runtime(options.runtime);
    if (RunEnd start = StartRun(runtime, options, startClock, machineZone); start.status != 0)
        return FinishRun(runtime, options, start);

    // Without a limit the headless game runs at the speed of a real one, so it can be watched.
    const bool paced = !options.seconds && !options.frames;
    const double frameTime = options.runtime.frameTime;
    auto nextFrame = Clock::now();
    while (KeepRunning(runtime, options)) {
        runtime.Step(frameTime);
        if (paced) {
            nextFrame +=
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameTime));
            std::this_thread::sleep_until(nextFrame);
        }
    }
    if (!options.screenshot.empty()) {
        // Only the last frame is drawn: the simulation never waits for pixels.
        std::string error;
        SceneRenderer* renderer = OpenDisplay(window, runtime, options, true, error);
        if (!renderer) {
            std::cerr << "catgetaway: --screenshot: " << error << "\n";
            return 1;
        }
        renderer->DrawFrame();
        if (!SaveScreenshot(*renderer, options.screenshot)) return 1;
    }
    return FinishRun(runtime, options);
}

// The windowed loop. The game advances by the same fixed frame as a headless run (so a session
// recorded in the window replays headless frame for frame), paced to the real clock: a frame that
// comes late is made up by stepping again without drawing, and a long stall (the window was
// dragged, the machine slept) is dropped rather than made up.
int RunWindowed(AppOptions& options, std::optional<DateTime> startClock, bool machineZone, bool offscreen) {
    options.runtime.headless = false;
    options.runtime.network = options.network.value_or(RuntimeOptions::Network::Real);
    GameWindow window;
    Runtime runtime(options.runtime);
    std::string error;
    SceneRenderer* display = OpenDisplay(window, runtime, options, offscreen, error);
    if (!display) return FinishRun(runtime, options, {1, error});
    if (auto backend = OpenSdlMixerBackend(error)) {
        runtime.Get<AudioSystem>().SetBackend(std::move(backend));
    } else {
        Debug::Log("Sound is off: " + error);
    }
    if (RunEnd start = StartRun(runtime, options, startClock, machineZone); start.status != 0)
        return FinishRun(runtime, options, start);

    SceneRenderer& renderer = *display;
    renderer.SetDrawEveryFrame(true);
    int swapInterval = -1;
    const double frameTime = options.runtime.frameTime;
    const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameTime));
    constexpr int kMostCatchUpFrames = 4;
    auto nextFrame = Clock::now();
    while (KeepRunning(runtime, options)) {
        window.PumpEvents(runtime, renderer);
        if (runtime.quitRequested()) break;
        if (Time::vSyncCount() != swapInterval) {
            swapInterval = Time::vSyncCount();
            window.SetSwapInterval(swapInterval > 0 ? 1 : 0);
        }
        const auto now = Clock::now();
        int due = 1;
        if (now > nextFrame + frame) {
            due = static_cast<int>((now - nextFrame) / frame) + 1;
            if (due > kMostCatchUpFrames) {
                due = 1;
                nextFrame = now;
            }
        }
        for (int i = 0; i < due && KeepRunning(runtime, options); ++i) {
            if (i + 1 < due) renderer.SkipNextFrame();
            runtime.Step(frameTime);
            nextFrame += frame;
        }
        window.Present();
        std::this_thread::sleep_until(nextFrame);
    }
    if (!options.screenshot.empty()) {
        renderer.DrawFrame();
        if (!SaveScreenshot(renderer, options.screenshot)) return 1;
    }
    return FinishRun(runtime, options);
}

}  // namespace

int RunMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args[0] == "prefs") return RunPrefsCommand({args.begin() + 1, args.end()});

    AppOptions options;
    ParseResult parsed = ParseCommandLine(args, options);
    if (!parsed.ok) {
        std::cerr << "catgetaway: " << parsed.error << "\n" << UsageText();
        return 2;
    }
    if (options.help) {
        std::cout << UsageText();
        return 0;
    }
    if (const std::string problem = CheckRunFiles(options); !problem.empty()) {
        std::cerr << "catgetaway: " << problem << "\n";
        return 2;
    }
    InstallRunSignalHandlers();
    options.runtime.logToTerminal = true;
    if (options.runtime.dataDir.empty()) options.runtime.dataDir = DefaultDataDir();

    // --wall-clock takes a local time, with or without its UTC offset; without one it is read in
    // the machine's zone.
    std::optional<DateTime> startClock;
    bool machineZone = false;
    if (options.wallClock) {
        startClock = DateTime::ParseIso8601(*options.wallClock);
        if (!startClock) {
            startClock = DateTime::ParseIso8601(*options.wallClock + "Z");
            machineZone = true;
        }
        if (!startClock) {
            std::cerr << "catgetaway: --wall-clock: '" << *options.wallClock
                      << "' is not a local time like 2026-12-24T10:00:00\n";
            return 2;
        }
    }

    if (options.headlessRequested) return RunHeadless(options, startClock, machineZone);
    std::string driver, why;
    if (!GameWindow::DisplayAvailable(driver, why)) {
        std::cout << "catgetaway: " << why << ", running headless\n" << std::flush;
        return RunHeadless(options, startClock, machineZone);
    }
    return RunWindowed(options, startClock, machineZone, false);
}

}  // namespace engine
