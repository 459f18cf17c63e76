#pragma once
// KeepAcrossScenes: put it on a root object that must outlive scene loads (it moves the object
// to the persistent scene when the object is created).

#include "engine/core/Component.h"

namespace game {

class KeepAcrossScenes : public engine::Component {
public:
    void Awake() override;
};

}  // namespace game
