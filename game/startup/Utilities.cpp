/*
 * Implements the lazily created generator, a weighted pick that draws from engine::Random instead
 * of that generator, and the date string.
 */
#include "game/startup/Utilities.h"

#include <optional>

#include "engine/core/StaticRegistry.h"
#include "engine/platform/WallClock.h"

namespace game {

namespace {
std::optional<engine::Rng> utilitiesRng;
ENGINE_RESET_STATIC(utilitiesRng, std::nullopt);
}  // namespace

engine::Rng& Utilities::rng() {
    if (!utilitiesRng) utilitiesRng.emplace();
    return *utilitiesRng;
}

int Utilities::ChooseRandom(const std::vector<float>& probs) {
    float total = 0;
    for (float p : probs)
        total += p;
    float r = engine::Random::value() * total;
    for (size_t i = 0; i < probs.size(); ++i) {
        // Weights {1, 3} with r = 2.5: index 0 fails, r drops to 1.5, and 1.5 < 3 returns 1.
        if (r < probs[i]) return static_cast<int>(i);
        r -= probs[i];
    }
    // Also reached when all weights are zero, since 0 < 0 is false.
    return static_cast<int>(probs.size()) - 1;
}

std::string Utilities::GetTodayString() {
    const engine::DateTime today = engine::WallClock::Now();
    return std::to_string(today.year) + std::to_string(today.month) + std::to_string(today.day);
}

}  // namespace game
