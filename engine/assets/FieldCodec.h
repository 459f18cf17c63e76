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
//         static void Write(const AnimationCurve& value, engine::SaveContext& context, nlohmann::json& out);
//     };
//
// Write fills `out` rather than returning the JSON, so that registering a field needs only the JSON
// library's forward header: the codec templates here handle JSON through the out-of-line helpers
// of namespace codec, and only the .cpp files that implement codecs include the whole library.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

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

// The pieces of JSON handling the codec templates below need.
bool IsNull(const nlohmann::json& value);
void WriteNull(nlohmann::json& out);
// The number of elements of a list; false with `error` when `value` is not a list.
bool ListSize(const nlohmann::json& value, size_t& size, std::string& error);
const nlohmann::json& ListElement(const nlohmann::json& list, size_t index);
// Makes `out` an empty list; AppendToList adds a null element and returns it to be written (the
// reference lasts until the next append).
void WriteEmptyList(nlohmann::json& out);
nlohmann::json& AppendToList(nlohmann::json& list);
// {"asset": "Name"}
void WriteAssetName(const std::string& name, nlohmann::json& out);

struct EnumMember {
    std::string_view name;
    long long value;
};
// The index in `members` of the member that `value` names (by name, or by number); false with
// `error` listing the names otherwise.
bool ReadEnumMember(const nlohmann::json& value, const std::vector<EnumMember>& members, size_t& index,
                    std::string& error);
// The member's name, or its number when it has none.
void WriteEnumMember(std::string_view name, long long value, nlohmann::json& out);
}  // namespace codec

namespace detail {
// Nested records: types registered with ENGINE_REGISTER_ASSET used as field values.
bool ReadRecordValue(std::type_index type, void* record, const nlohmann::json& value, LoadContext& context,
                     std::string& error);
void WriteRecordValue(std::type_index type, const void* record, SaveContext& context, nlohmann::json& out);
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
    static void Write(const F& value, SaveContext& context, nlohmann::json& out) {
        detail::WriteRecordValue(std::type_index(typeid(F)), &value, context, out);
    }
};

#define ENGINE_DECLARE_FIELD_CODEC(Type)                                                                    \
    template <>                                                                                             \
    struct FieldCodec<Type> {                                                                               \
        static bool Read(Type& out, const nlohmann::json& value, LoadContext& context, std::string& error); \
        static void Write(const Type& value, SaveContext& context, nlohmann::json& out);                    \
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
        size_t index = 0;
        if (!codec::ReadEnumMember(value, Members(), index, error)) return false;
        out = EnumMembers<E>()[index].value;
        return true;
    }
    static void Write(const E& value, SaveContext&, nlohmann::json& out) {
        codec::WriteEnumMember(EnumName(value), static_cast<long long>(value), out);
    }

private:
    static const std::vector<codec::EnumMember>& Members() {
        static const std::vector<codec::EnumMember> members = [] {
            std::vector<codec::EnumMember> list;
            for (const auto& entry : EnumMembers<E>())
                list.push_back({entry.name, static_cast<long long>(entry.value)});
            return list;
        }();
        return members;
    }
};

template <class F>
struct FieldCodec<std::vector<F>> {
    static bool Read(std::vector<F>& out, const nlohmann::json& value, LoadContext& context,
                     std::string& error) {
        size_t size = 0;
        if (!codec::ListSize(value, size, error)) return false;
        std::vector<F> items;
        items.reserve(size);
        for (size_t i = 0; i < size; ++i) {
            F item{};
            if (!FieldCodec<F>::Read(item, codec::ListElement(value, i), context, error)) {
                error = "element " + std::to_string(i) + ": " + error;
                return false;
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
        return true;
    }
    static void Write(const std::vector<F>& value, SaveContext& context, nlohmann::json& out) {
        codec::WriteEmptyList(out);
        for (size_t i = 0; i < value.size(); ++i) {
            const F item = value[i];  // a copy, so that std::vector<bool> works too
            FieldCodec<F>::Write(item, context, codec::AppendToList(out));
        }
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
        if (codec::IsNull(value)) {
            out = nullptr;
            return true;
        }
        static const ReferenceTarget target = TargetFor<T>();
        Object* object = nullptr;
        if (!context.ResolveReference(value, target, object, error)) return false;
        out = Ref<T>(object ? dynamic_cast<T*>(object) : nullptr);
        return true;
    }
    static void Write(const Ref<T>& value, SaveContext& context, nlohmann::json& out) {
        context.WriteReference(value.Get(), out);
    }
};

template <class T>
struct FieldCodec<std::shared_ptr<const T>> {
    static bool Read(std::shared_ptr<const T>& out, const nlohmann::json& value, LoadContext&,
                     std::string& error) {
        if (codec::IsNull(value)) {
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
    static void Write(const std::shared_ptr<const T>& value, SaveContext&, nlohmann::json& out) {
        if (std::optional<std::string> name = Resources::NameOf<T>(value.get())) {
            codec::WriteAssetName(*name, out);
        } else {
            codec::WriteNull(out);
        }
    }
};

}  // namespace engine
