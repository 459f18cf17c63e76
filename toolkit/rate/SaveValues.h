#pragma once
// SaveValues: the rate prompt's persisted counters and switches, each read from or written to the
// preference store on every access. Booleans are stored as 1 or 0 and read as true only when the
// stored value is exactly 1.

#include <string_view>

namespace OrbToolKit {

class SaveValues {
public:
    static constexpr std::string_view nrOfSessionsFile = "NrOfSessions";
    static constexpr std::string_view isOrbRated = "isOrbRated";
    static constexpr std::string_view nativeRatedKey = "nativeRated";
    static constexpr std::string_view lastLevelShowRateKey = "GetLastLevelShowRate";
    static constexpr std::string_view levelRatedKey = "levelRated";

    // App sessions counted by the prompt (0 when never counted).
    static int GetNumberOfSessions();
    static void IncreaseNumberOfSessions();

    // Rated, or asked never to be asked again: a one-way switch that ends the prompt for good.
    static bool isRated();
    static void SetIsRated(bool rated);

    // The platform review was done.
    static bool nativeRated();
    static void SetNativeRated(bool rated);

    // The level at which the prompt last passed the level condition.
    static int GetLastLevelShowRate();
    static void SetLastLevelShowRate(int level);

    // The level at which the player rated.
    static int levelRated();
    static void SetLevelRated(int level);
};

}  // namespace OrbToolKit
