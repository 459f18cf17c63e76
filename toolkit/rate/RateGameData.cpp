/*
 * Binds the rate settings asset's two deferred prefabs and its nested display conditions to their
 * data keys.
 */
#include "toolkit/rate/RateGameData.h"

#include "engine/assets/Registration.h"

namespace OrbToolKit {

ENGINE_REGISTER_ASSET(RateGameData) {
    r.Field("ratePopupCanvas", &RateGameData::ratePopupCanvas)
        .Field("popupObject", &RateGameData::popupObject)
        .Field("displayConditions", &RateGameData::displayConditions);
}

}  // namespace OrbToolKit
