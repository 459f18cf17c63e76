/*
 * Keeps the process-wide table of settings types and uses it to turn JSON into records and back.
 * Define enters a type under its C++ type and its name, and the caller fills in create and the
 * fields through the reference it gets. ReadSettingsDocument checks the shape and the declared
 * type of a document, creates a record and passes it to ReadFields, which calls the reader of each
 * field present. ReadRecordValue and WriteRecordValue do the same for a bare record without the
 * document around it. Errors grow on the way out, as each level puts its field or file in front of
 * the message from below.
 */
#include "engine/assets/AssetTypeRegistry.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/Resources.h"
#include "engine/core/JsonReading.h"

namespace engine {

namespace {
// byType owns the infos and byName only points at them, so an info must not leave byType while its
// name is still listed.
struct Registry {
    std::map<std::type_index, std::unique_ptr<AssetTypeInfo>> byType;
    std::map<std::string, AssetTypeInfo*, std::less<>> byName;
};
// Built on first use, so registrations that run during static initialisation find it ready,
// whatever the order of the source files.
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

const AssetFieldInfo* AssetTypeInfo::FindField(std::string_view field) const {
    // The result points into the fields vector, so adding a field later may invalidate it.
    for (const AssetFieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const AssetTypeInfo* AssetTypeRegistry::Find(std::string_view name) {
    auto it = registry().byName.find(name);
    return it == registry().byName.end() ? nullptr : it->second;
}

const AssetTypeInfo* AssetTypeRegistry::Find(std::type_index type) {
    auto it = registry().byType.find(type);
    return it == registry().byType.end() ? nullptr : it->second.get();
}

AssetTypeInfo& AssetTypeRegistry::Define(std::string name, std::type_index type) {
    Registry& r = registry();
    // A new type gets an empty slot here; slot is a reference, so filling it below fills the map.
    auto& slot = r.byType[type];
    if (slot) {
        detail::ReportRegistrationProblem("asset type '" + slot->name + "' is registered twice");
        return *slot;
    }
    slot = std::make_unique<AssetTypeInfo>();
    slot->name = name;
    slot->type = type;
    // emplace does not overwrite: when two types share a name, the name still leads to the first,
    // and the second can be found by its C++ type alone.
    auto [it, inserted] = r.byName.emplace(name, slot.get());
    if (!inserted)
        detail::ReportRegistrationProblem("asset type name '" + name + "' is registered by two types: " +
                                          detail::ReadableTypeName(it->second->type) + " and " +
                                          detail::ReadableTypeName(type));
    return *slot;
}

bool AssetTypeRegistry::ReadFields(const AssetTypeInfo& type, void* record, const nlohmann::json& fields,
                                   LoadContext& context, std::string& error) {
    if (!fields.is_object()) {
        error = "expected an object of " + type.name + " fields, got " + codec::Describe(fields);
        return false;
    }
    for (const auto& [key, value] : fields.items()) {
        // Searching backwards from position 0 tests for a prefix: "//note" is skipped, while
        // "a//b" is looked up as a field.
        if (key.rfind("//", 0) == 0) continue;  // a comment
        const AssetFieldInfo* field = type.FindField(key);
        if (!field) {
            std::string known;
            for (const AssetFieldInfo& f : type.fields)
                known += (known.empty() ? "" : ", ") + f.name;
            error = "field '" + key + "': no such field (" +
                    (known.empty() ? type.name + " has no fields" : "fields: " + known) + ")";
            return false;
        }
        std::string why;
        // Fields are written straight into the record, so after a failure those read earlier keep
        // their new values. A caller that gets false has a half-filled record, which
        // ReadSettingsDocument drops.
        if (!field->read(record, value, context, why)) {
            error = "field '" + key + "': " + why;
            return false;
        }
    }
    return true;
}

void AssetTypeRegistry::WriteFields(const AssetTypeInfo& type, const void* record, SaveContext& context,
                                    nlohmann::json& out) {
    // Clears whatever out held, and makes a type without fields come out as {}.
    out = nlohmann::json::object();
    for (const AssetFieldInfo& field : type.fields)
        field.write(record, context, out[field.name]);
}

namespace detail {

bool ReadRecordValue(std::type_index type, void* record, const nlohmann::json& value, LoadContext& context,
                     std::string& error) {
    const AssetTypeInfo* info = AssetTypeRegistry::Find(type);
    if (!info) {
        error = "the field's type " + ReadableTypeName(type) +
                " has no FieldCodec and is not registered with ENGINE_REGISTER_ASSET";
        return false;
    }
    return AssetTypeRegistry::ReadFields(*info, record, value, context, error);
}

void WriteRecordValue(std::type_index type, const void* record, SaveContext& context, nlohmann::json& out) {
    if (const AssetTypeInfo* info = AssetTypeRegistry::Find(type)) {
        AssetTypeRegistry::WriteFields(*info, record, context, out);
    } else {
        // There is no error to hand back here, so an unregistered type is written as null;
        // ReadRecordValue reports the same case as an error.
        out = nullptr;
    }
}

// Reads assets/settings/<name>.json as the registered type it declares; when `expected` is set, the
// declared type must be that one.
std::shared_ptr<void> ReadSettingsDocument(const AssetTypeInfo* expected, std::string_view name,
                                           LoadContext& context, std::string& error) {
    std::optional<std::filesystem::path> path = Resources::PathOf("settings", name);
    if (!path) {
        error = "'" + std::string(name) + "' is not a valid asset name";
        return nullptr;
    }
    std::optional<nlohmann::json> json = Resources::ReadJsonFile(*path, error);
    if (!json) return nullptr;
    const std::string file = Resources::DisplayPath(*path);
    // Only for the message below; when any type will do, it shows "TypeName" in place of a real
    // name.
    const std::string shape =
        "{\"type\": \"" + (expected ? expected->name : std::string("TypeName")) + "\", \"fields\": {...}}";
    if (!json->is_object() || !json->contains("type") || !json->contains("fields")) {
        error = file + ": expected " + shape;
        return nullptr;
    }
    // Without this pass, a field written beside "fields" instead of inside it would be ignored
    // without a word.
    for (const auto& [key, value] : json->items()) {
        if (key != "type" && key != "fields" && key.rfind("//", 0) != 0) {
            error = file + ": unknown key '" + TextExcerpt(key) + "' (expected type, fields)";
            return nullptr;
        }
    }
    const nlohmann::json& declared = (*json)["type"];
    // An expected type is taken as it is, and its name is compared below; otherwise the declared
    // name is looked up, and info stays null when it is unknown or not a string.
    const AssetTypeInfo* info = expected               ? expected
                                : declared.is_string() ? AssetTypeRegistry::Find(declared.get<std::string>())
                                                       : nullptr;
    // The order matters: get<std::string> throws on other JSON types, so is_string comes first,
    // and info must be known before its name is read. With an expected type "A", a document that
    // declares "B" fails at the last test, even if "B" is registered.
    if (!declared.is_string() || !info || declared.get<std::string>() != info->name) {
        error =
            file + ": the asset is a " + codec::Describe(declared) +
            (expected ? ", expected \"" + expected->name + "\"" : ", which is no registered settings type");
        return nullptr;
    }
    std::shared_ptr<void> record = info->create();
    std::string why;
    if (!AssetTypeRegistry::ReadFields(*info, record.get(), (*json)["fields"], context, why)) {
        error = file + ": " + why;
        return nullptr;
    }
    return record;
}

std::shared_ptr<const void> ReadRegisteredAsset(std::type_index type, std::string_view name,
                                                std::string& error) {
    const AssetTypeInfo* info = AssetTypeRegistry::Find(type);
    if (!info) {
        error = ReadableTypeName(type) + " is not a registered settings asset type (ENGINE_REGISTER_ASSET)";
        return nullptr;
    }
    // This context ends with the call; a caller that needs what the read gathers passes its own to
    // ReadSettingsFile.
    LoadContext context;
    return ReadSettingsDocument(info, name, context, error);
}

}  // namespace detail

// The null lets the document's own "type" choose the record. The returned pointer does not tell
// which type that was.
std::shared_ptr<void> AssetTypeRegistry::ReadSettingsFile(std::string_view name, LoadContext& context,
                                                          std::string& error) {
    return detail::ReadSettingsDocument(nullptr, name, context, error);
}

}  // namespace engine
