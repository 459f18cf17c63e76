/*
 * Exposes the canvas's two references under their field names, so that the prefab's data can be
 * bound to them.
 */
#include "toolkit/common/OrbCommonCanvas.h"

#include "engine/assets/Registration.h"
#include "toolkit/common/OrbCommonPopupLoading.h"
#include "toolkit/common/ToastNoVideo.h"

namespace OrbToolKit {

ENGINE_REGISTER_COMPONENT(OrbCommonCanvas) {
    r.Field("PopupLoading", &OrbCommonCanvas::PopupLoading)
        .Field("goToastNoVideo", &OrbCommonCanvas::goToastNoVideo);
}

}  // namespace OrbToolKit
