#pragma once
// "Did you mean ...?" for a name that matches nothing: the known name a typo most likely meant.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The candidate closest to `name` by edits (a letter added, dropped or changed), when it is at
// most two edits away and no other candidate is as close; nullopt otherwise.
std::optional<std::string> ClosestName(std::string_view name, const std::vector<std::string>& candidates);

}  // namespace engine
