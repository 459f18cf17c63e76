// framebench: how long a windowed frame of each level takes — the game's update and the renderer's
// drawing, waited for to the last pixel — on an offscreen surface (Mesa's software GL when there is
// no GPU), with the draw calls and triangles of a frame. A timed command, not a test: run it as
// bench/window-frame.sh does (720x1280, two cores) and read the figures.
//
//   framebench [--assets DIR] [--screen WxH] [--frames N] [SCENE ...]
//
// Each level starts with the player's first joystick press (the home screen gone, the cat takes a
// step and waits while the guards patrol), then runs N frames of 1/60 s after a warm-up of 60. Prints one
// line per level, then the busiest level (most draw calls) and the slowest.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "engine/app/GameWindow.h"
#include "engine/app/InputScriptPlayer.h"
#include "engine/assets/JsonSceneSource.h"
#include "engine/core/Core.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SceneRenderer.h"

namespace {

constexpr const char* kUsage =
    "usage: framebench [--assets DIR] [--screen WxH] [--frames N] [SCENE ...]\n"
    "  times windowed frames of the named levels (default: every level of the build list)\n";

struct Result {
    std::string scene;
    double meanMs = 0, p50Ms = 0, p95Ms = 0, maxMs = 0;
    int drawCalls = 0, triangles = 0;
};

bool BenchLevel(const std::string& scene, const engine::RuntimeOptions& base, int frames,
                engine::GameWindow& window, Result& out, std::string& error) {
    engine::RuntimeOptions options = base;
    engine::Runtime runtime(options);
    runtime.log().SetCaptureEnabled(false);
    auto& renderer = runtime.Get<engine::SceneRenderer>();
    if (!renderer.Initialise(error)) return false;
    renderer.SetDrawableSize(window.drawableWidth(), window.drawableHeight());
    renderer.SetDrawEveryFrame(true);
    if (!engine::SceneManager::LoadScene(scene)) return (error = "the scene does not load"), false;
    // A slow walk, so the home screen goes away and the cat and the guards both move.
    auto script =
        engine::InputScript::ParseText(R"([{"t": 0.2, "stick": [0.15, 0.25], "for": 1000}])", error);
    if (!script) return false;
    runtime.Get<engine::InputScriptPlayer>().Play(*script);

    std::vector<double> times;
    constexpr int kWarmUp = 60;
    for (int i = 0; i < kWarmUp + frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        runtime.Step(1.0 / 60.0);
        renderer.Finish();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        if (i >= kWarmUp) times.push_back(ms);
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    out.scene = scene;
    for (double t : times)
        out.meanMs += t / static_cast<double>(times.size());
    out.p50Ms = sorted[sorted.size() / 2];
    out.p95Ms = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    out.maxMs = sorted.back();
    out.drawCalls = renderer.lastFrame().drawCalls;
    out.triangles = renderer.lastFrame().triangles;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    engine::RuntimeOptions options;
    options.screenWidth = 720;
    options.screenHeight = 1280;
    options.offline = true;
    int frames = 600;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            options.assetsDir = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--screen" && i + 1 < argc) {
            const std::string v = argv[++i];
            const size_t x = v.find('x');
            options.screenWidth = std::atoi(v.substr(0, x).c_str());
            options.screenHeight = x == std::string::npos ? 0 : std::atoi(v.substr(x + 1).c_str());
            if (options.screenWidth <= 0 || options.screenHeight <= 0) {
                std::cerr << "framebench: --screen: '" << v << "' is not WIDTHxHEIGHT\n";
                return 2;
            }
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "framebench: unknown option '" << arg << "'\n" << kUsage;
            return 2;
        } else {
            scenes.push_back(arg);
        }
    }

    engine::GameWindow window;
    engine::WindowOptions windowOptions;
    windowOptions.screenWidth = options.screenWidth;
    windowOptions.screenHeight = options.screenHeight;
    windowOptions.offscreen = true;
    std::string error;
    if (!window.Open(windowOptions, error)) {
        std::cerr << "framebench: " << error << "\n";
        return 1;
    }
    if (scenes.empty()) {
        engine::Runtime lister(options);
        engine::JsonSceneSource source;
        for (const std::string& name : source.BuildList())
            if (name.rfind("Level", 0) == 0) scenes.push_back(name);
    }

    std::printf("framebench: %dx%d, %d frames a level after 60 of warm-up\n", options.screenWidth,
                options.screenHeight, frames);
    std::printf("%-10s %8s %8s %8s %8s %6s %9s\n", "scene", "mean ms", "p50 ms", "p95 ms", "max ms", "draws",
                "triangles");
    Result busiest, slowest;
    for (const std::string& scene : scenes) {
        Result r;
        if (!BenchLevel(scene, options, frames, window, r, error)) {
            std::cerr << "framebench: " << scene << ": " << error << "\n";
            return 1;
        }
        std::printf("%-10s %8.2f %8.2f %8.2f %8.2f %6d %9d\n", r.scene.c_str(), r.meanMs, r.p50Ms, r.p95Ms,
                    r.maxMs, r.drawCalls, r.triangles);
        if (r.drawCalls > busiest.drawCalls) busiest = r;
        if (r.meanMs > slowest.meanMs) slowest = r;
    }
    std::printf("busiest: %s, %.2f ms a frame on average (p95 %.2f ms), %d draw calls, %d triangles\n",
                busiest.scene.c_str(), busiest.meanMs, busiest.p95Ms, busiest.drawCalls, busiest.triangles);
    std::printf("slowest: %s, %.2f ms a frame on average (p95 %.2f ms), %d draw calls, %d triangles\n",
                slowest.scene.c_str(), slowest.meanMs, slowest.p95Ms, slowest.drawCalls, slowest.triangles);
    return 0;
}
