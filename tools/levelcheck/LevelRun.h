#pragma once
// LevelRun: one headless run of a level scene inside this process, set up exactly as
// `catgetaway --headless --scene <scene> --input <replay>` sets up its run (the same command-line
// parser builds the Runtime's options, the input script player exists before the scene loads, and
// the joystick is pressed where a replay's "stick" events press it), so that what the solver finds
// here replays frame for frame in the real program.
//
// Input is given as stick segments: hold the stick in a direction for a number of frames, or let
// go. A segment that keeps the direction the stick already holds keeps the finger down, so a
// sequence of segments is exactly the replay that ReplayScript writes from it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace levelcheck {

// Frames of the game's default frame length (1/60 s), the only one replays are made for.
constexpr double kFrame = 1.0 / 60.0;

// Hold the stick at `direction` (full deflection has length 1) for `frames`, or, with `release`,
// let go of it for `frames`.
struct StickSegment {
    engine::Vector2 direction;
    int frames = 0;
    bool release = false;

    bool SameInput(const StickSegment& other) const {
        return release == other.release && (release || (direction - other.direction).sqrMagnitude() < 1e-12f);
    }
};

// What a level looks like after a frame, from the solver's point of view.
struct RunState {
    bool won = false;
    bool lost = false;  // caught, shot or electrocuted: the level is lost from here on
    bool hasCat = false;
    engine::Vector3 catPosition;
    // Changes whenever something the cat did changes what the level allows: a pickup taken, a
    // switch flipped, a wall broken, a guard put out of action, an ability gained.
    uint64_t gadgetState = 0;
};

class LevelRun {
public:
    // Makes the Runtime and loads `scene` from `assetsDir`. Save data is kept in memory only, as a
    // fresh data folder would start (nothing saved yet), so runs never share a database file.
    // Check ok() / error() afterwards.
    LevelRun(const std::string& scene, const std::filesystem::path& assetsDir);
    ~LevelRun();
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    engine::Runtime& runtime() { return *runtime_; }

    // Frames stepped since the scene loaded.
    int frame() const { return frame_; }
    double seconds() const { return frame_ * kFrame; }

    // Plays `segment` frame by frame; stops early (true) as soon as the level is won or lost.
    bool Play(const StickSegment& segment);
    // Steps `frames` frames with the input as it is.
    void StepFrames(int frames);

    // Whether the level has been won or lost (cheap enough for every frame).
    bool Ended() const;
    RunState State() const;

private:
    void Press(engine::Vector2 direction);
    void Release();

    std::string error_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Runtime> runtime_;
    int frame_ = 0;
    bool fingerDown_ = false;
    engine::Vector2 held_;
    engine::Vector2 origin_;
};

}  // namespace levelcheck
