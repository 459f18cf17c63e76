#pragma once
// The component registry: every component type that scenes, prefabs or the debug inspector can
// name registers once, with its serializable fields and the methods that can be called by name
// (SendMessage, animation events, editor-bound events). Registration is static, in the .cpp that
// implements the component:
//
//     ENGINE_REGISTER_COMPONENT(CatMovement) {
//         r.Field("speed", &CatMovement::speed)
//          .Field("goTank", &CatMovement::goTank)       // Ref<GameObject>: {"ref": "Tank"}
//          .Field("rb", &CatMovement::rb)               // Ref<Rigidbody>:  {"ref": "."}
//          .Field("objSkins", &CatMovement::objSkins)   // std::vector<Ref<GameObject>>
//          .Method("HideCat", &CatMovement::HideCat);
//     }
//
// The JSON name of a type is its unqualified C++ name. Field types are read and written by
// FieldCodec<F> (FieldCodec.h); enums are written by member name (ENGINE_ENUM in EnumNames.h).
// The registry lives for the whole process; the pointers it returns never dangle.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/MessageRegistry.h"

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
    // The field's current value as JSON (the debug inspector, dumps, round trips in tests).
    std::function<nlohmann::json(const Component& component, SaveContext& context)> write;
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

template <class T>
class ComponentRegistration {
public:
    explicit ComponentRegistration(ComponentTypeInfo& info) : info_(info) {}

    template <class F>
    ComponentRegistration& Field(std::string name, F T::*member);
    ComponentRegistration& Method(std::string name, void (T::*method)()) {
        info_.methods.push_back(name);
        MessageRegistry::Register(std::type_index(typeid(T)), std::move(name),
                                  [method](Component& c) { (static_cast<T&>(c).*method)(); });
        return *this;
    }
    // Fields and methods of the registered base type B are inherited.
    template <class B>
    ComponentRegistration& Base();

private:
    ComponentTypeInfo& info_;
};

namespace detail {
std::string UnqualifiedTypeName(std::string_view spelled);
// The readable (demangled) C++ name of a type, for messages.
std::string ReadableTypeName(const std::type_info& type);
std::string ReadableTypeName(std::type_index type);
// Records a registration mistake and prints it on stderr at once (registrations run at start-up).
void ReportRegistrationProblem(std::string problem);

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

template <class T>
void ThrowNullPointer() {
    throw static_cast<T*>(nullptr);
}

template <class T>
bool RegisterComponentType(std::string_view spelled, void (*describe)(ComponentRegistration<T>&)) {
    ComponentTypeInfo& info =
        ComponentRegistry::Define(UnqualifiedTypeName(spelled), std::type_index(typeid(T)));
    info.callbacks = FrameCallbacksOf<T>();
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    info.throwPointer = &ThrowNullPointer<T>;
    info.catchesPointer = &ThrownPointerConvertsTo<T>;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    ComponentRegistration<T> registration(info);
    describe(registration);
    return true;
}
}  // namespace detail

}  // namespace engine

#include "engine/assets/FieldCodec.h"

namespace engine {

template <class T>
template <class F>
ComponentRegistration<T>& ComponentRegistration<T>::Field(std::string name, F T::*member) {
    for (const FieldInfo& existing : info_.fields)
        if (existing.name == name)
            detail::ReportRegistrationProblem("component '" + info_.name + "' registers field '" + name +
                                              "' twice");
    FieldInfo field;
    field.name = std::move(name);
    field.read = [member](Component& c, const nlohmann::json& value, LoadContext& ctx, std::string& error) {
        return FieldCodec<F>::Read(static_cast<T&>(c).*member, value, ctx, error);
    };
    field.write = [member](const Component& c, SaveContext& ctx) {
        return FieldCodec<F>::Write(static_cast<const T&>(c).*member, ctx);
    };
    static_assert(std::is_default_constructible_v<F>, "serialized fields must be default constructible");
    field.check = [](const nlohmann::json& value, LoadContext& ctx, std::string& error) {
        F scratch{};
        return FieldCodec<F>::Read(scratch, value, ctx, error);
    };
    info_.fields.push_back(std::move(field));
    return *this;
}

template <class T>
template <class B>
ComponentRegistration<T>& ComponentRegistration<T>::Base() {
    static_assert(std::is_base_of_v<B, T>);
    const ComponentTypeInfo* base = ComponentRegistry::Find(std::type_index(typeid(B)));
    MessageRegistry::RegisterBase(std::type_index(typeid(T)), std::type_index(typeid(B)));
    if (!base) {
        // The base registers in another file whose static initialiser may not have run yet: take
        // its entry now (Define finds or creates by type; the base's own registration names it).
        base = &ComponentRegistry::Define("", std::type_index(typeid(B)));
    }
    info_.bases.push_back(base);
    return *this;
}

}  // namespace engine

#define ENGINE_REGISTER_CONCAT_INNER(a, b) a##b
#define ENGINE_REGISTER_CONCAT(a, b) ENGINE_REGISTER_CONCAT_INNER(a, b)
// Registers `Type` (which must be visible unqualified or qualified at the point of use). The
// braces that follow are the body of a function taking `r`, a ComponentRegistration<Type>&.
#define ENGINE_REGISTER_COMPONENT(Type)                                                                    \
    static void ENGINE_REGISTER_CONCAT(engineDescribe_,                                                    \
                                       __LINE__)(::engine::ComponentRegistration<Type> & r);               \
    [[maybe_unused]] static const bool ENGINE_REGISTER_CONCAT(engineRegistered_, __LINE__) =               \
        ::engine::detail::RegisterComponentType<Type>(#Type,                                               \
                                                      &ENGINE_REGISTER_CONCAT(engineDescribe_, __LINE__)); \
    static void ENGINE_REGISTER_CONCAT(engineDescribe_,                                                    \
                                       __LINE__)([[maybe_unused]] ::engine::ComponentRegistration<Type> & r)
