/*
 * Keeps the process-wide table of component types. Define finds or creates an entry by C++ type
 * and indexes it by JSON name; both Find overloads, All and AddByName read the same tables. A name
 * claimed by two types is marked ambiguous, and from then on looking it up gives null. Entries
 * also answer questions about inheritance: fields are searched through the bases, and DerivesFrom
 * compares two types by throwing and catching a pointer, with no component needed.
 */
#include "engine/assets/ComponentRegistry.h"

#include <cstdio>
#include <map>
#include <set>

namespace engine {

namespace {
struct Registry {
    // Owns the entries. Each sits behind a unique_ptr, so the raw pointers in byName and those
    // handed to callers stay valid as the maps grow.
    std::map<std::type_index, std::unique_ptr<ComponentTypeInfo>> byType;
    std::map<std::string, ComponentTypeInfo*, std::less<>> byName;
    std::set<std::string, std::less<>> ambiguous;
    std::vector<std::string> problems;
};
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

namespace detail {

void ReportRegistrationProblem(std::string problem) {
    std::fprintf(stderr, "error: engine registration: %s\n", problem.c_str());
    std::fflush(stderr);
    registry().problems.push_back(std::move(problem));
}

}  // namespace detail

const FieldInfo* ComponentTypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    for (const ComponentTypeInfo* base : bases)
        if (const FieldInfo* f = base->FindField(field)) return f;
    return nullptr;
}

// Goes depth first, in the order FindField searches, so both pick the same field for a name. If a
// type has 'speed' and its base has 'speed' and 'mass', the result is the type's own 'speed', then
// 'mass'.
std::vector<const FieldInfo*> ComponentTypeInfo::AllFields() const {
    std::vector<const FieldInfo*> all;
    std::set<std::string_view> seen;
    auto collect = [&](const ComponentTypeInfo& type, auto& self) -> void {
        for (const FieldInfo& f : type.fields)
            if (seen.insert(f.name).second) all.push_back(&f);
        for (const ComponentTypeInfo* base : type.bases)
            self(*base, self);
    };
    collect(*this, collect);
    return all;
}

bool ComponentTypeInfo::DerivesFrom(const ComponentTypeInfo& base) const {
    if (&base == this) return true;
    // A missing function leaves before the cache is touched, so a type registered later is not
    // stuck with an early false.
    if (!throwPointer || !base.catchesPointer) return false;
    // Each answer costs a thrown exception; documents ask the same questions again and again.
    static std::map<std::pair<const ComponentTypeInfo*, const ComponentTypeInfo*>, bool> known;
    auto key = std::make_pair(this, &base);
    if (auto it = known.find(key); it != known.end()) return it->second;
    const bool derives = base.catchesPointer(throwPointer);
    known.emplace(key, derives);
    return derives;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) {
    Registry& r = registry();
    if (r.ambiguous.count(name)) return nullptr;
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::type_index type) {
    Registry& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second.get();
}

std::vector<const ComponentTypeInfo*> ComponentRegistry::All() {
    std::vector<const ComponentTypeInfo*> all;
    for (const auto& [name, info] : registry().byName)
        all.push_back(info);
    return all;
}

Component* ComponentRegistry::AddByName(GameObject* object, std::string_view name) {
    const ComponentTypeInfo* info = Find(name);
    if (!object || !info || !info->create) return nullptr;
    return object->AddComponentInstance(info->create(), info->callbacks);
}

ComponentTypeInfo& ComponentRegistry::Define(std::string name, std::type_index type) {
    Registry& r = registry();
    auto& slot = r.byType[type];
    if (!slot) {
        slot = std::make_unique<ComponentTypeInfo>();
        slot->type = type;
    }
    ComponentTypeInfo& info = *slot;
    if (name.empty()) return info;
    if (!info.name.empty()) {
        detail::ReportRegistrationProblem("component type '" + info.name + "' is registered twice" +
                                          (info.name == name ? std::string() : " (also as '" + name + "')"));
        return info;
    }
    info.name = name;
    // emplace keeps the first type under the name; the newcomer can be found only by its type
    // index.
    auto [it, inserted] = r.byName.emplace(name, &info);
    if (!inserted) {
        r.ambiguous.insert(name);
        detail::ReportRegistrationProblem(
            "component name '" + name +
            "' is registered by two types: " + detail::ReadableTypeName(it->second->type) + " and " +
            detail::ReadableTypeName(type) + "; scenes and prefabs cannot use it until one is renamed");
    }
    return info;
}

bool ComponentRegistry::IsAmbiguous(std::string_view name) {
    return registry().ambiguous.count(name) > 0;
}

std::vector<std::string> ComponentRegistry::Problems() {
    return registry().problems;
}

}  // namespace engine
