#pragma once
// The toolkit's overlay canvas, instantiated from the prefab "OrbCommonCanvas" under the OrbCommon
// object. Its sorting order puts it above the game's canvases. Reach it through OrbCommon::UI().

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace OrbToolKit {

class OrbCommonPopupLoading;
class ToastNoVideo;

class OrbCommonCanvas : public engine::Component {
public:
    // The blocking loading popup shown before a full-screen ad.
    engine::Ref<OrbCommonPopupLoading> PopupLoading;
    // The "no video" toast. Switch its object off and on, then StartShow.
    engine::Ref<ToastNoVideo> goToastNoVideo;
};

}  // namespace OrbToolKit
