/*
 * Converts component field values between JSON and engine types, one Read and Write pair for each
 * type. A Read checks the shape and range of the JSON first and assigns `out` only when everything
 * fits; otherwise it returns false with a message that quotes the value. The helpers in `codec`
 * hold the parts that do not depend on one field type, such as number groups, lists, enum members
 * and asset names. Prefabs and event targets cannot be read from the JSON alone, so those codecs
 * go through the LoadContext, and events are written through the SaveContext.
 */
#include "engine/assets/FieldCodec.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/assets/DocumentLinker.h"
#include "engine/core/JsonReading.h"
#include "engine/core/MessageRegistry.h"
#include "engine/math/ColorUtility.h"

namespace engine {

namespace codec {

std::string Describe(const nlohmann::json& value) {
    return JsonExcerpt(value);
}

bool ReadAssetName(const nlohmann::json& value, std::string& name, std::string& error) {
    // The order of the tests matters: indexing a const json object with a missing key is
    // undefined, so contains() has to come before value["asset"]. The size test refuses objects
    // with further keys.
    if (value.is_object() && value.size() == 1 && value.contains("asset") && value["asset"].is_string() &&
        !value["asset"].get<std::string>().empty()) {
        name = value["asset"].get<std::string>();
        return true;
    }
    error = "expected an asset reference like {\"asset\": \"Name\"}, got " + Describe(value);
    return false;
}

// Reads `count` numbers, given either as a list or as an object with one key for each letter of
// `names`. `names` needs at least `count` letters, and `count` may be at most 4, the size of the
// local buffer.
bool ReadFloats(const nlohmann::json& value, const char* names, int count, float* out, std::string& error) {
    // Builds the message only when a check fails. For "xy" and 2 it reads: expected [x, y] or
    // {"x": .., "y": ..}, got and then the value.
    auto expected = [&] {
        std::string list = "[";
        std::string object = "{";
        for (int i = 0; i < count; ++i) {
            list += std::string(i ? ", " : "") + names[i];
            object += std::string(i ? ", " : "") + "\"" + names[i] + "\": ..";
        }
        return "expected " + list + "] or " + object + "}, got " + Describe(value);
    };
    float values[4] = {};
    if (value.is_array()) {
        if (static_cast<int>(value.size()) != count) {
            error = expected();
            return false;
        }
        for (int i = 0; i < count; ++i) {
            if (!value[i].is_number()) {
                error = expected();
                return false;
            }
            values[i] = value[i].get<float>();
        }
    } else if (value.is_object()) {
        // With the size equal to `count` and every expected key found below, there is no room for
        // an unknown or misspelled key.
        if (static_cast<int>(value.size()) != count) {
            error = expected();
            return false;
        }
        for (int i = 0; i < count; ++i) {
            const std::string key(1, names[i]);
            if (!value.contains(key) || !value[key].is_number()) {
                error = expected();
                return false;
            }
            values[i] = value[key].get<float>();
        }
    } else {
        error = expected();
        return false;
    }
    // Copied only after every number has passed, so a failed read leaves the caller's array
    // untouched.
    for (int i = 0; i < count; ++i)
        out[i] = values[i];
    return true;
}

bool IsNull(const nlohmann::json& value) {
    return value.is_null();
}

void WriteNull(nlohmann::json& out) {
    out = nullptr;
}

// Also the type check for lists: ListElement relies on it having succeeded.
bool ListSize(const nlohmann::json& value, size_t& size, std::string& error) {
    if (!value.is_array()) {
        error = "expected a list, got " + Describe(value);
        return false;
    }
    size = value.size();
    return true;
}

// There is no bounds check here; `index` must be below the size that ListSize gave. The reference
// points into `list` and lives only as long as it does.
const nlohmann::json& ListElement(const nlohmann::json& list, size_t index) {
    return list[index];
}

void WriteEmptyList(nlohmann::json& out) {
    out = nlohmann::json::array();
}

// Adds a null placeholder and returns it for the caller to fill. The elements lie in a vector, so
// the next append may move them; finish writing one element before adding another.
nlohmann::json& AppendToList(nlohmann::json& list) {
    list.push_back(nullptr);
    return list.back();
}

// Produces the one-key object that ReadAssetName insists on.
void WriteAssetName(const std::string& name, nlohmann::json& out) {
    out = nlohmann::json{{"asset", name}};
}

// Accepts a member's name or its whole number value. `index` receives the position in `members`,
// not the enum's value, and when two members share a value the number picks the first one listed.
bool ReadEnumMember(const nlohmann::json& value, const std::vector<EnumMember>& members, size_t& index,
                    std::string& error) {
    for (size_t i = 0; i < members.size(); ++i) {
        const bool named = value.is_string() && value.get<std::string>() == members[i].name;
        const bool numbered =
            !value.is_string() && value.is_number_integer() && members[i].value == value.get<long long>();
        if (named || numbered) {
            index = i;
            return true;
        }
    }
    std::string names;
    for (const EnumMember& member : members)
        names += (names.empty() ? "" : ", ") + std::string(member.name);
    error = "expected one of " + names + ", got " + Describe(value);
    return false;
}

void WriteEnumMember(std::string_view name, long long value, nlohmann::json& out) {
    // A value without a name is written as its number, so that it is not lost.
    if (name.empty()) {
        out = value;
    } else {
        out = std::string(name);
    }
}

}  // namespace codec

using codec::Describe;
using nlohmann::json;

bool FieldCodec<bool>::Read(bool& out, const json& value, LoadContext&, std::string& error) {
    // Numbers are not taken as booleans, so 0 and 1 are refused.
    if (!value.is_boolean()) {
        error = "expected true or false, got " + Describe(value);
        return false;
    }
    out = value.get<bool>();
    return true;
}
void FieldCodec<bool>::Write(const bool& value, SaveContext&, json& out) {
    out = value;
}

// Takes whole numbers in either JSON notation: 3 and 3.0 both give 3, while 2.5 is refused.
bool FieldCodec<int>::Read(int& out, const json& value, LoadContext&, std::string& error) {
    double number = 0;
    // The parser stores non-negative integers as unsigned and negative ones as signed, so each
    // kind is compared within its own type. For example, 3000000000 is above 2147483647 and is
    // refused in the unsigned branch.
    if (value.is_number_integer()) {
        // Through long long / unsigned long long so that huge values are caught, not wrapped.
        if (value.is_number_unsigned()) {
            if (value.get<unsigned long long>() >
                static_cast<unsigned long long>(std::numeric_limits<int>::max())) {
                error = "the number " + Describe(value) + " is out of range for a whole number field";
                return false;
            }
            out = static_cast<int>(value.get<unsigned long long>());
            return true;
        }
        const long long v = value.get<long long>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            error = "the number " + Describe(value) + " is out of range for a whole number field";
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_float()) {
        number = value.get<double>();
        if (number != std::floor(number)) {
            error = "expected a whole number, got " + Describe(value);
            return false;
        }
        // Must come before the cast, because converting a double outside the range of int is
        // undefined. Both limits of int are exact as doubles, so the comparison loses nothing.
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            error = "the number " + Describe(value) + " is out of range for a whole number field";
            return false;
        }
        out = static_cast<int>(number);
        return true;
    }
    error = "expected a whole number, got " + Describe(value);
    return false;
}
void FieldCodec<int>::Write(const int& value, SaveContext&, json& out) {
    out = value;
}

bool FieldCodec<float>::Read(float& out, const json& value, LoadContext&, std::string& error) {
    if (!value.is_number()) {
        error = "expected a number, got " + Describe(value);
        return false;
    }
    const double number = value.get<double>();
    // Compared as a double, before narrowing: 1e39 is a valid double but larger than any finite
    // float, so it is refused here.
    if (std::fabs(number) > std::numeric_limits<float>::max()) {
        error = "the number " + Describe(value) + " is out of range for a float field";
        return false;
    }
    out = static_cast<float>(number);
    return true;
}
void FieldCodec<float>::Write(const float& value, SaveContext&, json& out) {
    out = value;
}

bool FieldCodec<double>::Read(double& out, const json& value, LoadContext&, std::string& error) {
    // Whole numbers are accepted too and converted; no range check is needed beyond what the JSON
    // already holds.
    if (!value.is_number()) {
        error = "expected a number, got " + Describe(value);
        return false;
    }
    out = value.get<double>();
    return true;
}
void FieldCodec<double>::Write(const double& value, SaveContext&, json& out) {
    out = value;
}

bool FieldCodec<std::string>::Read(std::string& out, const json& value, LoadContext&, std::string& error) {
    if (!value.is_string()) {
        error = "expected a string, got " + Describe(value);
        return false;
    }
    out = value.get<std::string>();
    return true;
}
void FieldCodec<std::string>::Write(const std::string& value, SaveContext&, json& out) {
    out = value;
}

bool FieldCodec<Vector2>::Read(Vector2& out, const json& value, LoadContext&, std::string& error) {
    float v[2];
    // ReadFloats has already worded the error, so it is passed on unchanged.
    if (!codec::ReadFloats(value, "xy", 2, v, error)) return false;
    out = {v[0], v[1]};
    return true;
}
void FieldCodec<Vector2>::Write(const Vector2& value, SaveContext&, json& out) {
    out = json::array({value.x, value.y});
}

bool FieldCodec<Vector3>::Read(Vector3& out, const json& value, LoadContext&, std::string& error) {
    float v[3];
    if (!codec::ReadFloats(value, "xyz", 3, v, error)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}
void FieldCodec<Vector3>::Write(const Vector3& value, SaveContext&, json& out) {
    out = json::array({value.x, value.y, value.z});
}

bool FieldCodec<Vector4>::Read(Vector4& out, const json& value, LoadContext&, std::string& error) {
    float v[4];
    if (!codec::ReadFloats(value, "xyzw", 4, v, error)) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}
void FieldCodec<Vector4>::Write(const Vector4& value, SaveContext&, json& out) {
    out = json::array({value.x, value.y, value.z, value.w});
}

// The "w" key alone decides the form: an object with it is a quaternion, and anything else must be
// three euler angles in degrees. A list of four numbers is therefore refused, not read as x, y, z,
// w.
bool FieldCodec<Quaternion>::Read(Quaternion& out, const json& value, LoadContext&, std::string& error) {
    float v[4];
    if (value.is_object() && value.contains("w")) {
        if (!codec::ReadFloats(value, "xyzw", 4, v, error)) return false;
        Quaternion q(v[0], v[1], v[2], v[3]);
        // The dot product is the squared length, so this refuses lengths below about 1e-6, which
        // have no usable direction to normalize.
        if (Quaternion::Dot(q, q) < 1e-12f) {
            error = "a rotation quaternion cannot be zero, got " + Describe(value);
            return false;
        }
        // The four numbers need not have unit length: (0, 0, 0, 2) becomes (0, 0, 0, 1).
        out = q.normalized();
        return true;
    }
    if (!codec::ReadFloats(value, "xyz", 3, v, error)) {
        // Keeps the message of ReadFloats from its first '[' on, which gives "expected euler
        // angles in degrees [x, y, z] or ...". This depends on every error of ReadFloats listing
        // the names in brackets; change the two together.
        error = "expected euler angles in degrees " + error.substr(error.find('['));
        return false;
    }
    out = Quaternion::Euler(v[0], v[1], v[2]);
    return true;
}
// Written as angles in the order that Read passes to Quaternion::Euler, so x, y and z must keep
// their places.
void FieldCodec<Quaternion>::Write(const Quaternion& value, SaveContext&, json& out) {
    const Vector3 euler = value.eulerAngles();
    out = json::array({euler.x, euler.y, euler.z});
}

bool FieldCodec<Color>::Read(Color& out, const json& value, LoadContext&, std::string& error) {
    if (value.is_string()) {
        // A string that does not parse as a colour falls through to the shared error at the end.
        if (std::optional<Color> color = ColorUtility::TryParseHtmlString(value.get<std::string>())) {
            out = *color;
            return true;
        }
    } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Alpha starts at 1, so [1, 0.5, 0] becomes an opaque colour.
        float c[4] = {0, 0, 0, 1};
        bool numbers = true;
        for (size_t i = 0; i < value.size(); ++i) {
            // Once one element is not a number this stays false, and the remaining elements are
            // skipped.
            numbers = numbers && value[i].is_number();
            if (numbers) c[i] = value[i].get<float>();
        }
        if (numbers) {
            out = Color(c[0], c[1], c[2], c[3]);
            return true;
        }
    }
    error = "expected a colour [r, g, b, a] or \"#RRGGBB\", got " + Describe(value);
    return false;
}
void FieldCodec<Color>::Write(const Color& value, SaveContext&, json& out) {
    out = json::array({value.r, value.g, value.b, value.a});
}

// Takes either the mask as a number or a list of layer names; an empty list gives a mask of 0.
bool FieldCodec<LayerMask>::Read(LayerMask& out, const json& value, LoadContext&, std::string& error) {
    if (value.is_number_integer()) {
        const long long mask = value.get<long long>();
        // The range covers both the signed and the unsigned spelling of 32 bits: -1 and 4294967295
        // both set every bit.
        if (mask < std::numeric_limits<int>::min() ||
            mask > static_cast<long long>(std::numeric_limits<uint32_t>::max())) {
            error = "the layer mask " + Describe(value) + " is out of range";
            return false;
        }
        out = LayerMask(static_cast<int>(static_cast<uint32_t>(mask)));
        return true;
    }
    if (!value.is_array()) {
        error = "expected a list of layer names like [\"Wall\", \"Ground\"], got " + Describe(value);
        return false;
    }
    int mask = 0;
    for (const json& name : value) {
        if (!name.is_string()) {
            error = "expected a list of layer names like [\"Wall\", \"Ground\"], got " + Describe(value);
            return false;
        }
        const int layer = LayerMask::NameToLayer(name.get<std::string>());
        if (layer < 0) {
            error = "unknown layer '" + name.get<std::string>() + "' (layers are named in " +
                    Runtime::Current().Get<LayerTable>().settingsFile().string() + ")";
            return false;
        }
        // Layers 3 and 5 give 8 | 32 = 40. A name listed twice changes nothing.
        mask |= 1 << layer;
    }
    out = LayerMask(mask);
    return true;
}
void FieldCodec<LayerMask>::Write(const LayerMask& value, SaveContext&, json& out) {
    json names = json::array();
    for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
        if (!value.Contains(layer)) continue;
        std::string name = LayerMask::LayerToName(layer);
        if (name.empty()) {
            // One unnamed layer switches the whole mask to its number, dropping the names gathered
            // so far, because a list could not express that bit. With layer 3 named and layer 5
            // unnamed, mask 40 is written as 40.
            out = value.value;  // an unnamed layer: only the number says it
            return;
        }
        names.push_back(name);
    }
    out = std::move(names);
}

bool FieldCodec<Prefab>::Read(Prefab& out, const json& value, LoadContext& context, std::string& error) {
    // Null is a valid value meaning no prefab, and Write produces it for a prefab with an empty
    // name.
    if (value.is_null()) {
        out = Prefab();
        return true;
    }
    std::string name;
    if (!codec::ReadAssetName(value, name, error)) return false;
    std::string why;
    Prefab prefab = context.LoadPrefab(name, why);
    // A missing asset is how a failed load shows here; the reason in `why` is added to the message
    // together with the prefab's name.
    if (!prefab.asset()) {
        error = "prefab '" + name + "' cannot be loaded: " + why;
        return false;
    }
    out = std::move(prefab);
    return true;
}
void FieldCodec<Prefab>::Write(const Prefab& value, SaveContext&, json& out) {
    if (value.name().empty()) {
        out = nullptr;
    } else {
        codec::WriteAssetName(value.name(), out);
    }
}

// Checks each call in turn: its shape, the component type, the method and at last the target. The
// first problem ends the read, with the zero-based index of the call in front of the message.
bool FieldCodec<PersistentEvent>::Read(PersistentEvent& out, const json& value, LoadContext& context,
                                       std::string& error) {
    static const char* kShape =
        "expected a list of calls like [{\"target\": \"Path\", \"component\": \"Type\", "
        "\"method\": \"Name\"}], got ";
    if (value.is_null()) {
        out = PersistentEvent();
        return true;
    }
    if (!value.is_array()) {
        error = kShape + Describe(value);
        return false;
    }
    // Accepts any component, because the exact type differs from call to call and is given by name
    // in the reference itself.
    static const ReferenceTarget anyComponent = TargetFor<Component>();
    // Calls are gathered in a local event, so an error in a later call does not leave `out` half
    // filled.
    PersistentEvent event;
    for (size_t i = 0; i < value.size(); ++i) {
        const json& call = value[i];
        const std::string which = "call " + std::to_string(i) + ": ";
        // Exactly these three keys are allowed. The type of "target" is left open here, since it
        // may be a string or an object.
        if (!call.is_object() || call.size() != 3 || !call.contains("target") ||
            !call.contains("component") || !call.contains("method") || !call["component"].is_string() ||
            !call["method"].is_string()) {
            error = which + kShape + Describe(value);
            return false;
        }
        const std::string component = call["component"].get<std::string>();
        const std::string method = call["method"].get<std::string>();
        const ComponentTypeInfo* type = detail::FindComponentType(component, error);
        if (!type) {
            error = which + error;
            return false;
        }
        // Looked up on the registered type, so a misspelled method is reported while loading and
        // not when the event fires.
        if (!MessageRegistry::Find(type->type, method)) {
            error = which + component + " has no method '" + method +
                    "' (methods are registered with .Method(...))";
            return false;
        }
        // The target is a path, or (in copies of live objects) a reference object.
        json reference = call["target"].is_string() ? json{{"ref", call["target"]}} : call["target"];
        if (!reference.is_object()) {
            error = which + "\"target\" must be the path of an object, got " + Describe(call["target"]);
            return false;
        }
        // The component named by the call replaces one already in the reference, so the resolved
        // target agrees with the type whose method was checked.
        reference["component"] = component;
        Object* target = nullptr;
        if (!context.ResolveReference(reference, anyComponent, target, error)) {
            error = which + error;
            return false;
        }
        auto* targetComponent = dynamic_cast<Component*>(target);
        // The call keeps the game object and the component's name, not the component pointer. If
        // the resolved target is not a component, the game object is null.
        event.AddPersistentCall(
            {targetComponent ? targetComponent->gameObject() : nullptr, component, method});
    }
    out = std::move(event);
    return true;
}
void FieldCodec<PersistentEvent>::Write(const PersistentEvent& value, SaveContext& context, json& out) {
    json calls = json::array();
    for (const PersistentEvent::Call& call : value.persistentCalls()) {
        // Through the component, so that a copy can keep a target outside the copied objects.
        Component* receiver = PersistentEvent::Receiver(call);
        json target;
        if (receiver) {
            context.WriteReference(receiver, target);
        } else {
            // Without a receiver the call's own target object is written instead, so the call
            // still gets an entry in the list.
            context.WriteReference(call.target.Get(), target);
        }
        // Shortens the target to its plain path when the object says nothing more than the call
        // does: {"ref": "Level/Door", "component": "Door"} in a call on Door becomes "Level/Door".
        // Read adds the component again. A reference with another component or further keys stays
        // an object.
        if (target.is_object() && target.contains("ref") &&
            (target.size() == 1 || (target.size() == 2 && target.value("component", "") == call.component)))
            target = target["ref"];
        calls.push_back({{"target", target}, {"component", call.component}, {"method", call.method}});
    }
    out = std::move(calls);
}

}  // namespace engine
