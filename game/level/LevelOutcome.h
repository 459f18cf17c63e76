#pragma once
// The one readable line a level's outcome gets in the log, for whoever reads a run:
//
//     level_3 won at 20.48 s
//     level_1 lost: caught by Police (2) at 13.02 s
//     level_2 lost: hit by a bullet at 7.50 s
//     level_4 lost: electrocuted at 3.10 s
//
// "level_N" is the level count the player sees (the analytics level name); the time is seconds of
// the game clock since the attempt started. Gameplay says how the cat was lost when it happens;
// the level screens write the line once, when the outcome is decided.

#include <string>

namespace game {

class LevelOutcome {
public:
    // An attempt begins (ManagerUI::ActionStartLevel): its clock starts, the last cause is gone.
    static void StartAttempt();

    // How the cat was lost, said when it happens; the first one of an attempt counts.
    static void NoteCaught(const std::string& by);
    static void NoteShot();
    static void NoteElectrocuted();

    // The outcome is decided: writes the line (once per attempt).
    static void Won();
    static void Lost();
};

}  // namespace game
