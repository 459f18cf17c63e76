#pragma once
// BillBoardCam: the level's world-space billboard canvas (it carries the ad placement). The newest
// one is `instance`: a billboard created while another exists destroys the older component. When
// first active it takes the canvas on its object and makes the main camera the canvas's event
// camera. The level UI hides it before the end-of-level popups (ManagerUI::DeactiveBillBoard).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
}

namespace game {

class BillBoardCam : public engine::Component {
public:
    // The current billboard; null when the level has none.
    static engine::Ref<BillBoardCam> instance;
    // The world-space canvas on the same object.
    engine::Ref<engine::Canvas> _canvas;

    void Awake() override;
    void Start() override;
};

}  // namespace game
