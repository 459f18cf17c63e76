#pragma once
// Stick segments as a replay file (the input-script format of `catgetaway --input`) and back.
//
// Each held direction becomes one "stick" event. Its press comes half a frame before the frame
// that applies it and its release a quarter frame before, so that neither rounding of the written
// times nor the player's sorting of a release and the next press in the same frame can move an
// event to another frame: the replay applies every event in the frame the solver applied it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "LevelRun.h"

namespace levelcheck {

// The replay's text: a JSON list with one event per line.
std::string ReplayText(const std::vector<StickSegment>& script);
// Writes it; false with `error` naming the file.
bool WriteReplay(const std::filesystem::path& file, const std::vector<StickSegment>& script,
                 std::string& error);
// Reads a replay made of "stick" events back into segments (the waits between them included);
// nullopt with `error` for a file this cannot read or an event other than "stick".
std::optional<std::vector<StickSegment>> ReadReplay(const std::filesystem::path& file, std::string& error);

}  // namespace levelcheck
