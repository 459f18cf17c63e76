/*
 * Suggests a known name for a mistyped one by comparing edit distances.
 */
#include "engine/core/NameSuggestion.h"

#include <algorithm>

namespace engine {

namespace {

constexpr size_t kMostEdits = 2;

// Levenshtein distance kept in a single row. After pass i, row[j] is the cost of turning the first
// i letters of a into the first j of b; "Wter" to "Water" gives 1.
size_t Edits(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old value is the next column's diagonal, so it is saved before being
            // overwritten.
            const size_t above = row[j];
            // In order: drop a letter of a, add one of b, or change or keep one.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

}  // namespace

std::optional<std::string> ClosestName(std::string_view name, const std::vector<std::string>& candidates) {
    std::optional<std::string> best;
    size_t bestEdits = kMostEdits + 1;
    bool tied = false;
    for (const std::string& candidate : candidates) {
        // Lengths that differ by more than the allowance cannot be close; skip the work.
        const size_t gap =
            candidate.size() > name.size() ? candidate.size() - name.size() : name.size() - candidate.size();
        if (gap > kMostEdits) continue;
        const size_t edits = Edits(name, candidate);
        if (edits < bestEdits) {
            best = candidate;
            bestEdits = edits;
            tied = false;
        } else if (edits == bestEdits && candidate != *best) {
            tied = true;
        }
    }
    return tied ? std::nullopt : best;
}

}  // namespace engine
