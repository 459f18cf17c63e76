// The toolkit's small records that settings assets hold as nested objects or list entries.

#include "engine/assets/Registration.h"
#include "toolkit/firebase/AdKey.h"
#include "toolkit/firebase/CustomAdjustEvent.h"
#include "toolkit/firebase/CustomRemoteConfig.h"

namespace OrbToolKit {

// The quoted text is the key in the data and the pointer is where it lands, so a C++ member can be
// renamed alone, while a changed string no longer matches existing assets.
ENGINE_REGISTER_ASSET(AdKey) {
    r.Field("banner_id", &AdKey::banner_id)
        .Field("interstitial_id", &AdKey::interstitial_id)
        .Field("rewarded_id", &AdKey::rewarded_id)
        .Field("app_open_id", &AdKey::app_open_id)
        .Field("native_id", &AdKey::native_id)
        .Field("mrec_id", &AdKey::mrec_id);
}

ENGINE_REGISTER_ASSET(CustomAdjustEvent) {
    r.Field("eventName", &CustomAdjustEvent::eventName)
        .Field("androidToken", &CustomAdjustEvent::androidToken)
        .Field("iosToken", &CustomAdjustEvent::iosToken);
}

// A repeated key is not rejected here; OrbRemoteConfig keeps the first entry when it merges.
ENGINE_REGISTER_ASSET(CustomRemoteConfig) {
    r.Field("key", &CustomRemoteConfig::key).Field("value", &CustomRemoteConfig::value);
}

}  // namespace OrbToolKit
