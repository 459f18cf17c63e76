#pragma once
// PopupNotice: a short text notice. ShowPopupNotice puts the text up; it goes away by itself after
// 62 frames, whatever the frame rate: its counter adds 0.02 per frame until it reaches 1.2, which
// takes 61 additions in single precision, and the frame after that hides it.
//
// `instance` is the last notice created (the level UI carries one).

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class PopupNotice : public engine::Component {
public:
    static engine::Ref<PopupNotice> instance;
    static PopupNotice* Instance() { return instance.Get(); }

    engine::Ref<engine::GameObject> popupNotice;
    engine::Ref<engine::Text> txtNotice;
    bool isShow = false;
    float _time = 0.0f;

    void Awake() override;
    void Update() override;
    void ShowPopupNotice(const std::string& _notice);
};

}  // namespace game
