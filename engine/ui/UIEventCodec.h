#pragma once
// Scene data of a UI event: its persistent calls, written as a PersistentEvent is
// ([{"target": "path", "component": "T", "method": "M"}]). Included by the files that register
// UIEvent fields.

#include "engine/assets/FieldCodec.h"
#include "engine/ui/UIEvent.h"

namespace engine {

template <class... Args>
struct FieldCodec<UIEvent<Args...>> {
    static bool Read(UIEvent<Args...>& out, const nlohmann::json& value, LoadContext& context,
                     std::string& error) {
        return FieldCodec<PersistentEvent>::Read(out.persistent, value, context, error);
    }
    static void Write(const UIEvent<Args...>& value, SaveContext& context, nlohmann::json& out) {
        FieldCodec<PersistentEvent>::Write(value.persistent, context, out);
    }
};

}  // namespace engine
