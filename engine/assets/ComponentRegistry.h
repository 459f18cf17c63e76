#pragma once
// The component registry: every component type that scenes, prefabs or the debug inspector can
// name, with its serializable fields and the methods that can be called by name (SendMessage,
// animation events, editor-bound events). This header is for looking types up; a .cpp that
// registers a type includes engine/assets/Registration.h instead, which declares
// ENGINE_REGISTER_COMPONENT and the field codecs.
//
// The JSON name of a type is its unqualified C++ name. The registry lives for the whole process;
// the pointers it returns never dangle.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeName.h"

namespace engine {

class LoadContext;
class SaveContext;
template <class F>
struct FieldCodec;

struct FieldInfo {
    std::string name;
    // Checks a JSON value without any component: reads it into a scratch value of the field's
    // type. Scenes and prefabs are checked whole this way before anything of them is created.
    std::function<bool(const nlohmann::json& value, LoadContext& context, std::string& error)> check;
    // Reads the JSON value into the field of `component`. On failure returns false with `error`
    // describing what was wrong with the value (the loader adds file, object path and field).
    std::function<bool(Component& component, const nlohmann::json& value, LoadContext& context,
                       std::string& error)>
        read;
    // Writes the field's current value as JSON into `out` (the debug inspector, copies of live
    // objects, round trips in tests).
    std::function<void(const Component& component, SaveContext& context, nlohmann::json& out)> write;
};

struct ComponentTypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    FrameCallbacks callbacks;
    std::function<std::unique_ptr<Component>()> create;  // null for abstract types
    std::vector<FieldInfo> fields;                       // own fields (FindField also searches bases)
    std::vector<std::string> methods;
    std::vector<const ComponentTypeInfo*> bases;

    // Whether `component` is of this type or of a type derived from it.
    bool (*isInstance)(const Component& component) = nullptr;
    // Throws a null pointer of this type. A C++ handler `catch (B*)` matches it exactly when the
    // type derives from B, which lets a document be checked ("does this component fit a
    // Ref<Collider> field?") before any component exists.
    void (*throwPointer)() = nullptr;
    // Calls `thrower` and reports whether the pointer it throws converts to a pointer to this type.
    bool (*catchesPointer)(void (*thrower)()) = nullptr;

    const FieldInfo* FindField(std::string_view field) const;
    // Own fields, then those of the bases (a name already seen is skipped).
    std::vector<const FieldInfo*> AllFields() const;
    // This type is `base` or derives from it (types not registered yet answer false).
    bool DerivesFrom(const ComponentTypeInfo& base) const;
};

class ComponentRegistry {
public:
    static const ComponentTypeInfo* Find(std::string_view name);
    static const ComponentTypeInfo* Find(std::type_index type);
    template <class T>
    static const ComponentTypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    static std::vector<const ComponentTypeInfo*> All();

    // Adds a component of the named type to `object` (Awake/OnEnable as AddComponent does).
    // Null when the type is unknown or abstract.
    static Component* AddByName(GameObject* object, std::string_view name);

    // Used by ENGINE_REGISTER_COMPONENT: finds the entry of `type` or creates it; a non-empty
    // `name` names it.
    static ComponentTypeInfo& Define(std::string name, std::type_index type);

    // A JSON name that two C++ types registered. Such a name is reported on stderr when the second
    // registration runs, and documents that use it are rejected (Find(name) answers null).
    static bool IsAmbiguous(std::string_view name);
    // Every registration mistake seen so far (duplicate names, types registered twice), as text.
    static std::vector<std::string> Problems();
};

namespace detail {
// Records a registration mistake and prints it on stderr at once (registrations run at start-up).
void ReportRegistrationProblem(std::string problem);

// Whether the pointer that `thrower` throws converts to B*: the answer to "does a component of
// that type fit a Ref<B> field?" before any component exists.
template <class B>
bool ThrownPointerConvertsTo(void (*thrower)()) {
    try {
        thrower();
    } catch (B*) {
        return true;
    } catch (...) {
        return false;
    }
    return false;
}
}  // namespace detail

}  // namespace engine
