#pragma once
// The calls a scene binds to a UI event: each names a target object and a method registered by
// name (ENGINE_REGISTER_COMPONENT ... .Method). Invoking sends the method to the target's
// components, as SendMessage does; a destroyed target is skipped.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

struct PersistentCall {
    Ref<GameObject> target;
    std::string method;
};

class PersistentCalls {
public:
    std::vector<PersistentCall> calls;

    int count() const { return static_cast<int>(calls.size()); }
    void Invoke() const {
        if (calls.empty()) return;
        const std::vector<PersistentCall> snapshot = calls;
        for (const PersistentCall& call : snapshot)
            if (GameObject* target = call.target.Get()) target->SendMessage(call.method);
    }
};

}  // namespace engine
