/*
 * Keeps one process-wide list of reset callbacks, created on first use so static initialisers can
 * register, and runs them in registration order.
 */
#include "engine/core/StaticRegistry.h"

#include <vector>

namespace engine {

static std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

bool StaticRegistry::Add(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void StaticRegistry::ResetAll() {
    for (auto& reset : Resets())
        reset();
}

}  // namespace engine
