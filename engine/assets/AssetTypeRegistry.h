#pragma once
// Settings assets: plain data records (not components) that are loaded by name and shared by
// everything that loads them. A type and its fields are registered once, in its .cpp, with
// ENGINE_REGISTER_ASSET (engine/assets/Registration.h):
//
//     ENGINE_REGISTER_ASSET(FirebaseSettingsData) {
//         r.Field("isDebugLog", &FirebaseSettingsData::isDebugLog)
//          .Field("defaultValues", &FirebaseSettingsData::defaultValues);
//     }
//
// Resources::Load<FirebaseSettingsData>("FirebaseSettingsData") then reads
// assets/settings/FirebaseSettingsData.json, a document
//     {"type": "FirebaseSettingsData", "fields": {"isDebugLog": true, ...}}
// once per Runtime. Fields use the same FieldCodec as components; fields left out keep the
// values the type's default constructor gives them. A registered type can also be the type of a
// field (a nested record, written as a JSON object of its fields) or of list elements.
// The registry lives for the whole process; the pointers it returns never dangle.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class LoadContext;
class SaveContext;

struct AssetFieldInfo {
    std::string name;
    std::function<bool(void* record, const nlohmann::json& value, LoadContext& context, std::string& error)>
        read;
    // Writes the field of `record` as JSON into `out`.
    std::function<void(const void* record, SaveContext& context, nlohmann::json& out)> write;
};

struct AssetTypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::shared_ptr<void>()> create;
    std::vector<AssetFieldInfo> fields;

    const AssetFieldInfo* FindField(std::string_view field) const;
};

class AssetTypeRegistry {
public:
    static const AssetTypeInfo* Find(std::string_view name);
    static const AssetTypeInfo* Find(std::type_index type);
    // Used by ENGINE_REGISTER_ASSET.
    static AssetTypeInfo& Define(std::string name, std::type_index type);

    // Reads a JSON object of fields into `record` (of the registered `type`). Unknown fields are
    // errors; fields left out are left alone.
    static bool ReadFields(const AssetTypeInfo& type, void* record, const nlohmann::json& fields,
                           LoadContext& context, std::string& error);
    // Reads assets/settings/<name>.json as whichever registered type it declares, uncached and
    // through `context` (a checker's, which learns the prefabs the data names). Null with `error`
    // naming the file when it would not load.
    static std::shared_ptr<void> ReadSettingsFile(std::string_view name, LoadContext& context,
                                                  std::string& error);
    // Writes every field of `record` into `out`, a JSON object.
    static void WriteFields(const AssetTypeInfo& type, const void* record, SaveContext& context,
                            nlohmann::json& out);
};

}  // namespace engine
