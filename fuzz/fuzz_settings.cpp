// Settings assets: any text read as the registered settings type it declares, the way the game
// reads assets/settings/*.json.
#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/LoadContext.h"
#include "engine/core/JsonReading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SharedRuntime();
    nlohmann::json json;
    std::string error;
    if (!engine::ParseJson(fuzz::AsText(data, size), json, error)) return 0;
    if (!json.is_object() || !json.contains("type") || !json["type"].is_string() || !json.contains("fields"))
        return 0;
    const engine::AssetTypeInfo* type = engine::AssetTypeRegistry::Find(json["type"].get<std::string>());
    if (type == nullptr) return 0;
    std::shared_ptr<void> record = type->create();
    engine::LoadContext context;
    engine::AssetTypeRegistry::ReadFields(*type, record.get(), json["fields"], context, error);
    return 0;
}
