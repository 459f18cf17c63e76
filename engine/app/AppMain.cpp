#include "engine/app/AppMain.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "engine/app/CommandLine.h"
#include "engine/app/InputScript.h"
#include "engine/app/PrefsCommand.h"
#include "engine/app/RunReport.h"
#include "engine/core/Core.h"
#include "engine/platform/WallClock.h"

namespace engine {

namespace {

int RunHeadless(AppOptions& options) {
    if (!options.headlessRequested)
        std::cout << "catgetaway: no window yet, running headless\n" << std::flush;
    options.runtime.headless = true;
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

    Runtime runtime(options.runtime);
    if (startClock) {
        if (machineZone) startClock->utcOffsetMinutes = WallClock::Now().utcOffsetMinutes;
        WallClock::Set(*startClock);
    }

    std::string error;
    if (!options.inputScript.empty() && !StartInputScript(runtime, options.inputScript, error)) {
        std::cerr << "catgetaway: " << error << "\n";
        return 2;
    }
    if (!options.recordInput.empty() && !StartInputRecording(runtime, options.recordInput, error)) {
        std::cerr << "catgetaway: " << error << "\n";
        return 2;
    }

    const size_t logBefore = runtime.log().Captured().size();
    bool loaded =
        options.firstScene.empty() ? SceneManager::LoadScene(0) : SceneManager::LoadScene(options.firstScene);
    if (!loaded) {
        std::string why;
        const auto& lines = runtime.log().Captured();
        for (size_t i = logBefore; i < lines.size(); ++i)
            if (lines[i].type == LogType::Error) why = lines[i].text;
        std::cerr << "catgetaway: cannot start: "
                  << (why.empty() ? "the first scene could not be loaded" : why) << "\n";
        return 1;
    }

    // Without a limit the headless game runs at the speed of a real one, so it can be watched.
    const bool paced = !options.seconds && !options.frames;
    const double frameTime = options.runtime.frameTime;
    auto nextFrame = std::chrono::steady_clock::now();
    while (!runtime.quitRequested()) {
        if (options.frames && Time::frameCount() >= *options.frames) break;
        if (options.seconds && runtime.time().realTime + 1e-9 >= *options.seconds) break;
        runtime.Step(frameTime);
        if (paced) {
            nextFrame += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(frameTime));
            std::this_thread::sleep_until(nextFrame);
        }
    }
    // Reaching the limit ends the run the way a player closing the app does: components hear
    // OnApplicationQuit (the toolkit saves its records there).
    runtime.Quit(runtime.exitCode());
    if (!options.reportFile.empty() && !WriteRunReport(options.reportFile, runtime, error)) {
        std::cerr << "catgetaway: --report: " << error << "\n";
        return 1;
    }
    return runtime.exitCode();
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
    return RunHeadless(options);
}

}  // namespace engine
