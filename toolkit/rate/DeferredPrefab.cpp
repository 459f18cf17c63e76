/*
 * Reads and writes a prefab reference as a bare name and leaves loading to Load(). Read checks
 * only the form of the name and notes it in the load context, so a missing template surfaces at
 * first use, through Load()'s `error`.
 */
#include "toolkit/rate/DeferredPrefab.h"

#include <nlohmann/json.hpp>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/Resources.h"

namespace OrbToolKit {

engine::Prefab DeferredPrefab::Load(std::string& error) const {
    if (empty()) {
        error = "no prefab is set";
        return {};
    }
    return engine::Resources::TryLoadPrefab(name, error);
}

}  // namespace OrbToolKit

bool engine::FieldCodec<OrbToolKit::DeferredPrefab>::Read(OrbToolKit::DeferredPrefab& out,
                                                          const nlohmann::json& value,
                                                          engine::LoadContext& context, std::string& error) {
    // Null clears a name left in `out` by an earlier value.
    if (value.is_null()) {
        out.name.clear();
        return true;
    }
    // Read into a local so that a refused name leaves `out` unchanged.
    std::string name;
    if (!engine::codec::ReadAssetName(value, name, error)) return false;
    if (!engine::Resources::PathOf("prefabs", name)) {
        error = "'" + name + "' is not a valid prefab name";
        return false;
    }
    // Must precede the move below, which empties `name`.
    context.NoteDeferredPrefab(name);
    out.name = std::move(name);
    return true;
}

void engine::FieldCodec<OrbToolKit::DeferredPrefab>::Write(const OrbToolKit::DeferredPrefab& value,
                                                           engine::SaveContext&, nlohmann::json& out) {
    // An unset prefab is written as null, which Read turns back into an empty name.
    if (value.empty()) {
        out = nullptr;
    } else {
        out = nlohmann::json{{"asset", value.name}};
    }
}
