#pragma once
// The level sequence: which scene each value of the `level` counter plays, how the counter moves
// on after a level, and the debug panel's jump to any level count.
//
// With N entries in the level list and R = level_start_replay, the first pass plays entries 1 to
// N in order; after entry N play resumes at entry R and cycles through R..N for ever, while
// levelCount keeps rising (it is the number the player sees).
//
// Values that cannot work are made to work, with a warning from the caller:
//  - R outside 1..N is clamped into 1..N (ClampReplayStart);
//  - the debug jump divides by N - R, so it uses R clamped into 1..N-1 (with N = 1 every jump
//    lands on entry 1);
//  - a `level` outside 1..N (a saved counter from a longer list) is mapped back into the list by
//    the replay cycle (LevelInRange).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class LevelSequence {
public:
    // Reads the "level_config" text: a JSON array of non-empty scene names, e.g.
    // ["Level1","Level2"]. Nullopt with `error` saying what is wrong otherwise.
    static std::optional<std::vector<std::string>> ParseLevelList(std::string_view text, std::string& error);

    // R clamped into 1..entryCount; unchanged when the list is empty (there is nothing to clamp to).
    static int ClampReplayStart(int replayStart, int entryCount);

    // The level after `level`: replayStart (clamped) once the last entry has been played, else the
    // next one.
    static int NextLevel(int level, int entryCount, int replayStart);

    // `level` mapped into 1..entryCount: below 1 gives 1; beyond the list gives the entry the replay
    // cycle would be on (R + (level - R) mod (N - R + 1)). entryCount must be at least 1.
    static int LevelInRange(int level, int entryCount, int replayStart);

    // The level the debug jump selects for the level count `requested` (at least 1; entryCount at
    // least 1): `requested` itself within the first pass, else its place in the replay cycle as
    // the studio's debug panel has always computed it, (P if m = 0 else m) + R - 1 with
    // P = N - R and m = (requested - N) mod P.
    static int DebugJumpLevel(int requested, int entryCount, int replayStart);

    // After a won level or a skipped lost level (the level screens call this): levelCount + 1, and
    // `level` moves on by NextLevel over UserData::LevelConfig.
    static void AdvanceLevel();

    // A level scene started on its own (--scene Level3, no loading scene): the run has no level
    // list yet, so it takes the one start-up would (level_config and level_start_replay from the
    // command line's --set pairs, else the shipped defaults) and sets `level` to the scene's place
    // in it, so that Replay and Next behave as in a full run. Does nothing once a list exists.
    static void AdoptListForLevelStartedAlone(const std::string& scene);
};

}  // namespace game
