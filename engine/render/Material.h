#pragma once
// Material: how a renderer draws (shader name, colours, textures with scale and offset, numbers),
// a shared data object held by std::shared_ptr. Every renderer whose sharedMaterial is the same
// Material shows a change to it; Renderer::material() gives a renderer its own copy first (see
// Renderer.h). Material assets load by name from assets/materials/<Name>.json:
//
//     {"shader": "Standard", "color": [1, 1, 1, 1], "mainTexture": "Belt",
//      "mainTextureScale": [1, 4], "mainTextureOffset": [0, 0],
//      "colors": {"_EmissionColor": "#FF8800"}, "floats": {"_Glossiness": 0.2},
//      "textures": {"_BumpMap": {"texture": "BeltNormal", "scale": [1, 1], "offset": [0, 0]}}}
//
// Colours are [r, g, b], [r, g, b, a] or "#RRGGBB[AA]". Every field is optional; unknown ones are
// errors. Textures are named, not loaded: the windowed renderer resolves the names.
// Properties use the usual names: "_Color" (color), "_MainTex" (mainTexture).

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {

struct AssetContext;

class Material {
public:
    static constexpr std::string_view kAssetFolder = "materials";
    static std::shared_ptr<Material> FromJson(const nlohmann::json& json, const AssetContext& context,
                                              std::string& error);

    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kMainTex = "_MainTex";

    // A material with the "Standard" shader and a white "_Color".
    Material();
    explicit Material(std::string name);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name;
    std::string shader = "Standard";

    Color color() const { return GetColor(kColor); }
    void SetColor(const Color& color) { SetColor(kColor, color); }
    std::string mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::string texture) { SetTexture(kMainTex, std::move(texture)); }
    Vector2 mainTextureScale() const { return GetTextureScale(kMainTex); }
    void SetMainTextureScale(Vector2 scale) { SetTextureScale(kMainTex, scale); }
    Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTex); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset(kMainTex, offset); }

    void SetColor(std::string_view property, const Color& color);
    // Clear (0, 0, 0, 0) when the property was never set.
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    // 0 when the property was never set.
    float GetFloat(std::string_view property) const;
    void SetTexture(std::string_view property, std::string texture);
    // The texture's name; empty when none.
    std::string GetTexture(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    // (1, 1) when never set.
    Vector2 GetTextureScale(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    // (0, 0) when never set.
    Vector2 GetTextureOffset(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    struct TextureSlot {
        std::string texture;
        Vector2 scale = Vector2::one;
        Vector2 offset;
    };
    // Everything set, for the renderer.
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, TextureSlot, std::less<>>& textures() const { return textures_; }

private:
    TextureSlot& Slot(std::string_view property);

    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, TextureSlot, std::less<>> textures_;
};

}  // namespace engine
