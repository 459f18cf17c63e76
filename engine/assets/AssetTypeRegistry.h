#pragma once
// Settings assets: plain data records (not components) that are loaded by name, like the
// engine's ScriptableObjects. Register the type and its fields once, in a .cpp:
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

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"

namespace engine {

struct AssetFieldInfo {
    std::string name;
    std::function<bool(void* record, const nlohmann::json& value, LoadContext& context, std::string& error)>
        read;
    std::function<nlohmann::json(const void* record, SaveContext& context)> write;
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
    static nlohmann::json WriteFields(const AssetTypeInfo& type, const void* record, SaveContext& context);
};

template <class T>
class AssetRegistration {
public:
    explicit AssetRegistration(AssetTypeInfo& info) : info_(info) {}

    template <class F>
    AssetRegistration& Field(std::string name, F T::*member) {
        for (const AssetFieldInfo& existing : info_.fields)
            if (existing.name == name)
                detail::ReportRegistrationProblem("asset type '" + info_.name + "' registers field '" + name +
                                                  "' twice");
        AssetFieldInfo field;
        field.name = std::move(name);
        field.read = [member](void* record, const nlohmann::json& value, LoadContext& ctx,
                              std::string& error) {
            return FieldCodec<F>::Read(static_cast<T*>(record)->*member, value, ctx, error);
        };
        field.write = [member](const void* record, SaveContext& ctx) {
            return FieldCodec<F>::Write(static_cast<const T*>(record)->*member, ctx);
        };
        info_.fields.push_back(std::move(field));
        return *this;
    }

private:
    AssetTypeInfo& info_;
};

namespace detail {
template <class T>
bool RegisterAssetType(std::string_view spelled, void (*describe)(AssetRegistration<T>&)) {
    static_assert(std::is_default_constructible_v<T>, "settings assets must be default constructible");
    AssetTypeInfo& info = AssetTypeRegistry::Define(UnqualifiedTypeName(spelled), std::type_index(typeid(T)));
    info.create = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    AssetRegistration<T> registration(info);
    describe(registration);
    return true;
}

}  // namespace detail

}  // namespace engine

#define ENGINE_REGISTER_ASSET(Type)                                                                         \
    static void ENGINE_REGISTER_CONCAT(engineDescribeAsset_,                                                \
                                       __LINE__)(::engine::AssetRegistration<Type> & r);                    \
    [[maybe_unused]] static const bool ENGINE_REGISTER_CONCAT(engineAssetRegistered_, __LINE__) =           \
        ::engine::detail::RegisterAssetType<Type>(#Type,                                                    \
                                                  &ENGINE_REGISTER_CONCAT(engineDescribeAsset_, __LINE__)); \
    static void ENGINE_REGISTER_CONCAT(engineDescribeAsset_,                                                \
                                       __LINE__)([[maybe_unused]] ::engine::AssetRegistration<Type> & r)
