#pragma once
// FieldCodec<F>: how a field of type F is read from and written to JSON in scenes, prefabs and
// settings assets. Read returns false with `error` describing the bad value (the loader prefixes
// file, object path, component and field); it never throws.
//
// Supported here:
//   bool, int, float, double, std::string
//   enums declared with ENGINE_ENUM          "yoyo" (or a declared member's number)
//   Vector2, Vector3, Vector4                 [x, y, z] or {"x": .., "y": .., "z": ..}
//   Quaternion                                euler degrees [x, y, z]; {"x","y","z"} euler or
//                                             {"x","y","z","w"} as a quaternion
//   Color                                     [r, g, b] / [r, g, b, a] floats, or "#RRGGBB[AA]"
//   LayerMask                                 ["Wall", "Ground"] or the mask as an int
//   Ref<GameObject>, Ref<T> (T a component)   {"ref": "path"} or null, see docs/assets.md
//   std::vector<F>                            a list of F
//   std::shared_ptr<const T>                  {"asset": "Name"} -> Resources::Load<T>, or null
//   Prefab                                    {"asset": "Bullet"} -> Resources::LoadPrefab, or null
//   PersistentEvent                           [{"target": "path", "component": "T", "method": "M"}]
//   types registered with ENGINE_REGISTER_ASSET   a JSON object of their fields
//
// Another layer or the game adds a type by specializing the template next to the type, in a
// header that every file registering such a field includes:
//
//     template <>
//     struct engine::FieldCodec<AnimationCurve> {
//         static bool Read(AnimationCurve& out, const nlohmann::json& value, engine::LoadContext& context,
//                          std::string& error);
//         static nlohmann::json Write(const AnimationCurve& value, engine::SaveContext& context);
//     };

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/PersistentEvent.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

namespace codec {
// A JSON value as quoted in messages (shortened when long).
std::string Describe(const nlohmann::json& value);
// {"asset": "Name"} -> "Name"; false with `error` set otherwise.
bool ReadAssetName(const nlohmann::json& value, std::string& name, std::string& error);
// Reads `count` floats from a list or from an object with exactly the keys `names` ("xyzw").
bool ReadFloats(const nlohmann::json& value, const char* names, int count, float* out, std::string& error);
}  // namespace codec

namespace detail {
// Nested records: types registered with ENGINE_REGISTER_ASSET used as field values.
bool ReadRecordValue(std::type_index type, void* record, const nlohmann::json& value, LoadContext& context,
                     std::string& error);
nlohmann::json WriteRecordValue(std::type_index type, const void* record, SaveContext& context);
}  // namespace detail

// Class types with no codec of their own are read as nested records; a type that is not
// registered with ENGINE_REGISTER_ASSET is then reported when a document uses the field.
template <class F>
struct FieldCodec {
    static_assert(std::is_class_v<F> && !std::is_base_of_v<Object, F>,
                  "no FieldCodec for this field type: specialize engine::FieldCodec<F> (see FieldCodec.h)");
    static bool Read(F& out, const nlohmann::json& value, LoadContext& context, std::string& error) {
        return detail::ReadRecordValue(std::type_index(typeid(F)), &out, value, context, error);
    }
    static nlohmann::json Write(const F& value, SaveContext& context) {
        return detail::WriteRecordValue(std::type_index(typeid(F)), &value, context);
    }
};

#define ENGINE_DECLARE_FIELD_CODEC(Type)                                                                    \
    template <>                                                                                             \
    struct FieldCodec<Type> {                                                                               \
        static bool Read(Type& out, const nlohmann::json& value, LoadContext& context, std::string& error); \
        static nlohmann::json Write(const Type& value, SaveContext& context);                               \
    }

ENGINE_DECLARE_FIELD_CODEC(bool);
ENGINE_DECLARE_FIELD_CODEC(int);
ENGINE_DECLARE_FIELD_CODEC(float);
ENGINE_DECLARE_FIELD_CODEC(double);
ENGINE_DECLARE_FIELD_CODEC(std::string);
ENGINE_DECLARE_FIELD_CODEC(Vector2);
ENGINE_DECLARE_FIELD_CODEC(Vector3);
ENGINE_DECLARE_FIELD_CODEC(Vector4);
ENGINE_DECLARE_FIELD_CODEC(Quaternion);
ENGINE_DECLARE_FIELD_CODEC(Color);
ENGINE_DECLARE_FIELD_CODEC(LayerMask);
ENGINE_DECLARE_FIELD_CODEC(Prefab);
ENGINE_DECLARE_FIELD_CODEC(PersistentEvent);

#undef ENGINE_DECLARE_FIELD_CODEC

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static_assert(NamedEnum<E>,
                  "enum fields need their member names: declare them with ENGINE_ENUM (EnumNames.h)");

    static bool Read(E& out, const nlohmann::json& value, LoadContext&, std::string& error) {
        if (value.is_string()) {
            if (auto member = EnumFromName<E>(value.get<std::string>())) {
                out = *member;
                return true;
            }
        } else if (value.is_number_integer()) {
            for (const auto& entry : EnumMembers<E>()) {
                if (static_cast<long long>(entry.value) == value.get<long long>()) {
                    out = entry.value;
                    return true;
                }
            }
        }
        std::string names;
        for (const auto& entry : EnumMembers<E>())
            names += (names.empty() ? "" : ", ") + entry.name;
        error = "expected one of " + names + ", got " + codec::Describe(value);
        return false;
    }
    static nlohmann::json Write(const E& value, SaveContext&) {
        std::string_view name = EnumName(value);
        if (name.empty()) return static_cast<long long>(value);
        return std::string(name);
    }
};

template <class F>
struct FieldCodec<std::vector<F>> {
    static bool Read(std::vector<F>& out, const nlohmann::json& value, LoadContext& context,
                     std::string& error) {
        if (!value.is_array()) {
            error = "expected a list, got " + codec::Describe(value);
            return false;
        }
        std::vector<F> items;
        items.reserve(value.size());
        for (size_t i = 0; i < value.size(); ++i) {
            F item{};
            if (!FieldCodec<F>::Read(item, value[i], context, error)) {
                error = "element " + std::to_string(i) + ": " + error;
                return false;
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    static nlohmann::json Write(const std::vector<F>& value, SaveContext& context) {
        nlohmann::json list = nlohmann::json::array();
        for (size_t i = 0; i < value.size(); ++i) {
            const F item = value[i];  // a copy, so that std::vector<bool> works too
            list.push_back(FieldCodec<F>::Write(item, context));
        }
        return list;
    }
};

// Which objects a Ref<T> field accepts.
template <class T>
ReferenceTarget TargetFor() {
    ReferenceTarget target;
    target.isInstance = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    if constexpr (std::is_same_v<T, GameObject>) {
        target.kind = ReferenceTarget::Kind::GameObject;
        target.typeName = "GameObject";
    } else if constexpr (std::is_base_of_v<Transform, T>) {
        target.kind = ReferenceTarget::Kind::Transform;
        target.typeName = detail::UnqualifiedTypeName(detail::ReadableTypeName(typeid(T)));
        target.needsRectTransform = !std::is_same_v<T, Transform>;
    } else {
        static_assert(std::is_base_of_v<Component, T>, "Ref fields name GameObjects or components");
        target.kind = ReferenceTarget::Kind::Component;
        target.typeName = detail::UnqualifiedTypeName(detail::ReadableTypeName(typeid(T)));
        target.accepts = [](const ComponentTypeInfo& type) {
            // Each answer costs a thrown exception, so remember it.
            static std::unordered_map<const ComponentTypeInfo*, bool> known;
            auto it = known.find(&type);
            if (it != known.end()) return it->second;
            const bool fits = type.throwPointer && detail::ThrownPointerConvertsTo<T>(type.throwPointer);
            if (type.throwPointer) known.emplace(&type, fits);
            return fits;
        };
    }
    return target;
}

template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(Ref<T>& out, const nlohmann::json& value, LoadContext& context, std::string& error) {
        if (value.is_null()) {
            out = nullptr;
            return true;
        }
        static const ReferenceTarget target = TargetFor<T>();
        Object* object = nullptr;
        if (!context.ResolveReference(value, target, object, error)) return false;
        out = Ref<T>(object ? dynamic_cast<T*>(object) : nullptr);
        return true;
    }
    static nlohmann::json Write(const Ref<T>& value, SaveContext& context) {
        return context.WriteReference(value.Get());
    }
};

template <class T>
struct FieldCodec<std::shared_ptr<const T>> {
    static bool Read(std::shared_ptr<const T>& out, const nlohmann::json& value, LoadContext&,
                     std::string& error) {
        if (value.is_null()) {
            out = nullptr;
            return true;
        }
        std::string name;
        if (!codec::ReadAssetName(value, name, error)) return false;
        std::string why;
        std::shared_ptr<const T> asset = Resources::TryLoad<T>(name, why);
        if (!asset) {
            error = "asset '" + name + "' cannot be loaded: " + why;
            return false;
        }
        out = std::move(asset);
        return true;
    }
    static nlohmann::json Write(const std::shared_ptr<const T>& value, SaveContext&) {
        std::optional<std::string> name = Resources::NameOf<T>(value.get());
        if (!name) return nullptr;
        return nlohmann::json{{"asset", *name}};
    }
};

}  // namespace engine
