// The "rectTransform" block of scenes and prefabs:
//     "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
//                       "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}
// Every key is optional (left out: the RectTransform's default). The object's "transform" block
// still gives rotation, scale and local z. The anchored position is "anchoredPosition" when given,
// else the transform block's x and y (0, 0 when it has none): a stretched child with neither fills
// its parent whatever the parent's pivot.

#include <array>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/UiTransformHooks.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

constexpr std::array<std::string_view, 5> kKeys = {"anchorMin", "anchorMax", "pivot", "anchoredPosition",
                                                   "sizeDelta"};

bool ReadRectTransform(Transform* transform, const nlohmann::json& value, std::string& error) {
    if (!value.is_object()) {
        error = "must be an object, got " + codec::Describe(value);
        return false;
    }
    for (const auto& [key, ignored] : value.items()) {
        bool known = false;
        for (std::string_view k : kKeys)
            known = known || key == k;
        if (!known) {
            error = "unknown key \"" + key +
                    "\" (expected anchorMin, anchorMax, pivot, anchoredPosition or sizeDelta)";
            return false;
        }
    }
    RectTransform* rect = transform ? dynamic_cast<RectTransform*>(transform) : nullptr;
    if (transform && !rect) {
        error = "the object's transform is not a RectTransform";
        return false;
    }
    LoadContext plain;
    std::array<Vector2, kKeys.size()> values{};
    std::array<bool, kKeys.size()> present{};
    for (size_t i = 0; i < kKeys.size(); ++i) {
        const std::string key(kKeys[i]);
        if (!value.contains(key)) continue;
        std::string why;
        if (!FieldCodec<Vector2>::Read(values[i], value[key], plain, why)) {
            error = key + ": " + why;
            return false;
        }
        present[i] = true;
    }
    if (!rect) return true;  // checking only
    // The local x and y the object was created with are measured from the parent's pivot under
    // the default anchors; read as an anchored position they mean what the file says.
    const Vector3 local = transform->localPosition();
    rect->SetAnchors(present[0] ? values[0] : rect->anchorMin(), present[1] ? values[1] : rect->anchorMax());
    if (present[2]) rect->SetPivot(values[2]);
    if (present[4]) rect->SetSizeDelta(values[4]);
    rect->SetAnchoredPosition(present[3] ? values[3] : Vector2{local.x, local.y});
    return true;
}

std::optional<nlohmann::json> WriteRectTransform(const Transform& transform) {
    const auto* rect = dynamic_cast<const RectTransform*>(&transform);
    if (!rect) return std::nullopt;
    auto pair = [](const Vector2& v) { return nlohmann::json::array({v.x, v.y}); };
    return nlohmann::json{{"anchorMin", pair(rect->anchorMin())},
                          {"anchorMax", pair(rect->anchorMax())},
                          {"pivot", pair(rect->pivot())},
                          {"anchoredPosition", pair(rect->anchoredPosition())},
                          {"sizeDelta", pair(rect->sizeDelta())}};
}

[[maybe_unused]] const bool registered = SetUiTransformHooks({
    .create = [](std::string name,
                 Transform* parent) { return GameObject::CreateUI(std::move(name), parent); },
    .read = ReadRectTransform,
    .write = WriteRectTransform,
});

}  // namespace

}  // namespace engine
