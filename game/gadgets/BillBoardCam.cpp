/*
 * Keeps one current billboard and gives its canvas a camera. Awake settles which component holds
 * the shared instance, and Start then wires up the canvas.
 */
#include "game/gadgets/BillBoardCam.h"

#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace game {

engine::Ref<BillBoardCam> BillBoardCam::instance;
ENGINE_RESET_STATIC(BillBoardCam::instance, nullptr);

void BillBoardCam::Awake() {
    // Destroys the older component, not its game object. The test against this keeps a component
    // from destroying itself.
    if (BillBoardCam* older = instance.Get(); older && older != this) engine::Object::Destroy(older);
    instance = this;
}

void BillBoardCam::Start() {
    // Replaces whatever the level stored in the field.
    _canvas = GetComponent<engine::Canvas>();
    if (engine::Canvas* canvas = _canvas.Get()) {
        canvas->worldCamera = engine::Camera::main();
    } else {
        engine::Debug::LogWarning("BillBoardCam on '" + name() + "': there is no Canvas on its object");
    }
}

ENGINE_REGISTER_COMPONENT(BillBoardCam) {
    r.Field("_canvas", &BillBoardCam::_canvas);
}

}  // namespace game
