#pragma once
// LevelMap: a level drawn from above as SVG (north, +Z, up): the floor, walls and what kind each
// is, the guards with their cones (clipped at walls as the game clips them), their waypoints and
// patrol lines, every gadget with where it sends the cat, the cat's start, the goal, and
// optionally the cat's way through a replay.

#include <filesystem>
#include <string>
#include <vector>

#include "LevelLayout.h"
#include "LevelRun.h"

namespace levelcheck {

// Where the cat is after every frame of `script` played on `run` (just loaded; the run is used
// up), until the level ends or the script does.
std::vector<engine::Vector3> CatTrail(LevelRun& run, const std::vector<StickSegment>& script);

// The SVG text of the map.
std::string LevelMapSvg(const LevelLayout& layout, const std::string& scene,
                        const std::vector<engine::Vector3>& trail);
bool WriteLevelMap(const LevelLayout& layout, const std::string& scene,
                   const std::vector<engine::Vector3>& trail, const std::filesystem::path& file,
                   std::string& error);

}  // namespace levelcheck
