/*
 * Logs a warning in place of a consent window, calls the given callback, if any, before returning,
 * and registers the component.
 */
#include "toolkit/ads/CustomAppLovin.h"

#include "engine/assets/Registration.h"
#include "engine/core/Core.h"

namespace OrbToolKit {

void CustomAppLovin::ShowBuiltInConsentWindow(std::function<void()> consentPopupClosed) {
    engine::Debug::LogWarning(
        "CustomAppLovin: the AppLovin network has no consent window here; continuing without one");
    if (consentPopupClosed) consentPopupClosed();
}

ENGINE_REGISTER_COMPONENT(CustomAppLovin) {}

}  // namespace OrbToolKit
