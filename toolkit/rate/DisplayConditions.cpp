/*
 * Binds the rate prompt's conditions to their data keys, so they can be loaded as part of
 * RateGameData.
 */
#include "toolkit/rate/DisplayConditions.h"

#include "engine/assets/FieldCodec.h"
#include "engine/assets/Registration.h"

namespace OrbToolKit {

// A new condition needs a line here as well as a member in the struct. RateGameManager copies the
// whole record when it first reads its settings, so no extra copying code is needed there.
ENGINE_REGISTER_ASSET(DisplayConditions) {
    r.Field("useSessionsCount", &DisplayConditions::useSessionsCount)
        .Field("minSessiosnCount", &DisplayConditions::minSessiosnCount)
        .Field("useLevelCount", &DisplayConditions::useLevelCount)
        .Field("firstLevelShowRate", &DisplayConditions::firstLevelShowRate)
        .Field("numberLevelBetweenShowRate", &DisplayConditions::numberLevelBetweenShowRate)
        .Field("levelShowNativeRateAfterRatedSend", &DisplayConditions::levelShowNativeRateAfterRatedSend)
        .Field("mainText", &DisplayConditions::mainText)
        .Field("minStarsToSend", &DisplayConditions::minStarsToSend)
        .Field("rateType", &DisplayConditions::rateType);
}

}  // namespace OrbToolKit
