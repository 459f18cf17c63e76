#pragma once
// Utilities: small random and date helpers of the game. The class owns one generator, `rng`,
// seeded from the engine's random sequence the first time it is used in a Runtime, so a run with
// a fixed --seed draws the same numbers every time.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

namespace game {

namespace detail {
// In-place shuffle from the end: n := count; while n > 1 { k := below n; n := n - 1; swap k, n }.
template <class T>
void ShuffleFromEnd(engine::Rng& rng, std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
        const int k = rng.NextInt(n);
        --n;
        std::swap(list[k], list[n]);
    }
}
}  // namespace detail

class Utilities {
public:
    // The class's generator, valid for the current Runtime.
    static engine::Rng& rng();

    template <class T>
    static void Shuffle(std::vector<T>& list) {
        detail::ShuffleFromEnd(rng(), list);
    }

    // An index drawn with the given weights: r := Random.value * sum; the first i with r < probs[i]
    // (taking probs[i] off r each time), else the last index. -1 for an empty list.
    static int ChooseRandom(const std::vector<float>& probs);

    // Today's local date as year, month and day without leading zeros or separators: "2026124"
    // for 4 December 2026.
    static std::string GetTodayString();
};

}  // namespace game
