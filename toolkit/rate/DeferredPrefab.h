#pragma once
// DeferredPrefab: a prefab that data names ({"asset": "RatePopup"}) but that is loaded only when
// it is used. A plain Prefab field makes its whole document fail when the template is missing;
// the rate settings name the game's popup, which may not be built yet, and must still load so
// that the failure is reported where the popup would be shown.

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/LoadContext.h"
#include "engine/assets/Prefab.h"

namespace OrbToolKit {

struct DeferredPrefab {
    // The prefab's asset name; empty when the data sets none (null).
    std::string name;

    bool empty() const { return name.empty(); }
    // The template (cached by Resources for the Runtime). A null handle when none is set or it
    // cannot be loaded; `error` then says why, naming the file.
    engine::Prefab Load(std::string& error) const;
};

}  // namespace OrbToolKit

// {"asset": "Name"} or null, like a Prefab field, but the name is not resolved while reading.
template <>
struct engine::FieldCodec<OrbToolKit::DeferredPrefab> {
    static bool Read(OrbToolKit::DeferredPrefab& out, const nlohmann::json& value,
                     engine::LoadContext& context, std::string& error);
    static void Write(const OrbToolKit::DeferredPrefab& value, engine::SaveContext& context,
                      nlohmann::json& out);
};
