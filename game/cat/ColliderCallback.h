#pragma once
// ColliderCallback: a general trigger for level data. When a body whose tag is `tagNameAvailable`
// enters, it raises `actionCallback` (bound in the scene) and then, with `isDestroyOnTrigger`,
// destroys its own object.

#include <string>

#include "engine/assets/PersistentEvent.h"
#include "engine/core/Component.h"

namespace game {

class ColliderCallback : public engine::Component {
public:
    bool isDestroyOnTrigger = true;
    // The tag that sets it off; the default (empty) matches no tagged object.
    std::string tagNameAvailable;
    engine::PersistentEvent actionCallback;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
