#include "game/level/LevelOutcome.h"

#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/StringFormat.h"
#include "engine/core/Time.h"
#include "game/startup/UserData.h"

namespace game {

namespace {

double attemptStart = 0;
std::string cause;  // "caught by Police", empty while the cat is fine
bool decided = false;

ENGINE_RESET_STATIC(attemptStart, 0.0);
ENGINE_RESET_STATIC(cause, std::string());
ENGINE_RESET_STATIC(decided, false);

void Note(std::string how) {
    if (cause.empty()) cause = std::move(how);
}

void Write(const std::string& outcome) {
    if (decided) return;
    decided = true;
    char at[32];
    std::snprintf(at, sizeof at, "%.2f", engine::Time::timeAsDouble() - attemptStart);
    engine::Debug::Log("level_" + engine::FormatInt(UserData::levelCount) + " " + outcome + " at " + at +
                       " s");
}

}  // namespace

void LevelOutcome::StartAttempt() {
    attemptStart = engine::Time::timeAsDouble();
    cause.clear();
    decided = false;
}

void LevelOutcome::NoteCaught(const std::string& by) {
    Note("caught by " + by);
}

void LevelOutcome::NoteShot() {
    Note("hit by a bullet");
}

void LevelOutcome::NoteElectrocuted() {
    Note("electrocuted");
}

void LevelOutcome::Won() {
    Write("won");
}

void LevelOutcome::Lost() {
    Write(cause.empty() ? "lost" : "lost: " + cause);
}

}  // namespace game
