#pragma once
// Solver: finds an input script that wins (or loses) a level by searching over stick directions
// and waits in the deterministic headless run, then measures how hard the winning script was to
// play: how long it takes and how narrow the moments are in which the player must act.
//
// The search is depth first over short stick segments (eight directions, or letting go). Each
// branch of the search is a forked copy of the run at that moment, so trying a segment costs only
// that segment's frames; the forks run one at a time, so the search uses one core. A branch ends
// when the cat is caught, when the level's time runs out, or when the cat reaches a place (a grid
// cell, in a half second of the clock, with the level's gadgets in the same state) that another
// branch reached first. Moves are tried in the order of a distance field to the goal (NavField).
//
// The moves are ordered to keep out of the guards' sight (waiting while going on would be seen), so
// the first win found is a careful one; that is the script written. It is then measured: for each
// moment the player starts moving after a wait, how much earlier or later that move may start and
// still win (its safe window); and shortened (every wait and move it can do without dropped) for
// the fastest win.

#include <string>
#include <vector>

#include "LevelRun.h"

namespace levelcheck {

struct SolveOptions {
    bool lose = false;           // find a way to lose instead (walk into a guard or a hazard)
    double budgetSeconds = 60;   // wall-clock time the search may take
    double horizonSeconds = 45;  // game time a script may last
    int moveFrames = 15;         // one stick segment
    int waitFrames = 30;         // one wait
    bool measure = true;         // measure the safe windows of the win found
};

struct SolveResult {
    bool found = false;
    std::vector<StickSegment> script;
    int endFrame = 0;  // the frame in which the script wins (or loses) the level
    // The frame of the fastest win found: the script with every wait and move it can do without
    // dropped.
    int fastestFrame = 0;
    long nodes = 0;            // segments simulated by the search
    double searchSeconds = 0;  // wall-clock time of the search
    // The narrowest safe window of the script, in seconds, and when in the script it is. A script
    // in which no moment is tight reports the widest window measured (kWidestWindow).
    double narrowestWindow = 0;
    double narrowestAt = 0;
    std::string error;  // why there is no result (the level did not load, the run forked badly)

    double winSeconds() const { return endFrame * kFrame; }
    double fastestSeconds() const { return fastestFrame * kFrame; }
    // Seconds of the fastest play per second of slack at the script's tightest moment: low for a
    // short level with room to spare, high for a long level that asks for exact timing.
    double difficulty() const { return narrowestWindow > 0 ? fastestSeconds() / narrowestWindow : 0; }
};

// How far a move is shifted either way when its window is measured; a moment with this much room
// on both sides counts as not tight at all.
constexpr double kWindowStep = 0.1;
constexpr double kWindowReach = 1.0;
constexpr double kWidestWindow = 2 * kWindowReach;

// Searches `run` (just loaded, not yet stepped) for a script. The run itself is left at its start.
SolveResult Solve(LevelRun& run, const SolveOptions& options);

// The figures of an existing winning script (its win time and safe windows); false when it does
// not win `run` (just loaded, left at its start).
bool MeasureReplay(LevelRun& run, const std::vector<StickSegment>& script, SolveResult& result);

// Plays `script` on a copy of `run` (just loaded): the frame the level ended in and how, or
// {false, false, frame reached} when it did not end within `extraFrames` after the script.
struct ScriptOutcome {
    bool won = false;
    bool lost = false;
    int frame = 0;
};
ScriptOutcome PlayScript(LevelRun& run, const std::vector<StickSegment>& script, int extraFrames);

}  // namespace levelcheck
