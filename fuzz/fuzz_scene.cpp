// Scenes and prefabs: any text read as a scene document and as a prefab document, the way the
// game reads assets/scenes/*.json and assets/prefabs/*.json (placements of the shipped prefabs
// included).
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/assets/DocumentReader.h"
#include "engine/assets/DocumentTree.h"
#include "engine/core/JsonReading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SharedRuntime();
    nlohmann::json json;
    std::string error;
    if (!engine::ParseJson(fuzz::AsText(data, size), json, error)) return 0;
    engine::detail::ReadSceneDocument(json, "fuzz.json", error);
    engine::detail::ReadPrefabDocument(json, "fuzz.json", error);
    return 0;
}
