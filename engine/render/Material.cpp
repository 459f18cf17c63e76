/*
 * Holds a material's colours, floats and texture slots by property name and builds materials from
 * JSON. Setters create a missing entry, while getters leave the maps alone and answer with a
 * default. FromJson begins with a default material, applies one field after another through the
 * setters and gives up at the first problem, so its caller receives a complete material or null
 * with an error.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/assets/FieldCodec.h"
#include "engine/assets/Resources.h"
#include "engine/core/JsonReading.h"

namespace engine {

Material::Material() {
    // Set before anything else, so a material whose JSON gives no colour is white.
    colors_[std::string(kColor)] = Color::white;
}

Material::Material(std::string materialName) : Material() {
    name = std::move(materialName);
}

void Material::SetColor(std::string_view property, const Color& color) {
    colors_[std::string(property)] = color;
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    // A property that was never set reads as clear, not as the white that kColor starts with.
    return it == colors_.end() ? Color::clear : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    floats_[std::string(property)] = value;
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

// Finds or creates the slot, which lets texture, scale and offset be set in any order. The lookup
// uses the view directly, and a string is built only for a new name.
Material::TextureSlot& Material::Slot(std::string_view property) {
    auto it = textures_.find(property);
    if (it == textures_.end()) it = textures_.emplace(std::string(property), TextureSlot{}).first;
    return it->second;
}

void Material::SetTexture(std::string_view property, std::string texture) {
    Slot(property).texture = std::move(texture);
}

std::string Material::GetTexture(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? std::string() : it->second.texture;
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    Slot(property).scale = scale;
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    auto it = textures_.find(property);
    // A missing slot reads as scale one, and as offset zero below, so callers need not check for
    // it first.
    return it == textures_.end() ? Vector2::one : it->second.scale;
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    Slot(property).offset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? Vector2::zero : it->second.offset;
}

// Looks in all three maps. A slot made by setting only a scale or an offset counts too, even
// though its texture was never set.
bool Material::HasProperty(std::string_view property) const {
    return colors_.count(property) || floats_.count(property) || textures_.count(property);
}

namespace {

// Reads one entry of "textures". Each field is optional and an absent one leaves its part of the
// slot alone; an empty object creates no slot. Fields read before a failure have already been
// applied, which does no harm because FromJson then drops the whole material.
bool ReadTextureSlot(const nlohmann::json& value, Material& material, const std::string& property,
                     LoadContext& plain, std::string& error) {
    if (!value.is_object())
        return (error = "expected {\"texture\": name, \"scale\": [x, y], \"offset\": [x, y]}"), false;
    for (const auto& [key, v] : value.items()) {
        Vector2 vector;
        if (key == "texture") {
            if (!v.is_string()) return (error = "\"texture\" must be a name, not " + JsonExcerpt(v)), false;
            material.SetTexture(property, v.get<std::string>());
        } else if (key == "scale" || key == "offset") {
            // The codec writes its reason into error, and the next line puts the field name in
            // front of it.
            if (!FieldCodec<Vector2>::Read(vector, v, plain, error))
                return (error = "\"" + key + "\": " + error), false;
            if (key == "scale")
                material.SetTextureScale(property, vector);
            else
                material.SetTextureOffset(property, vector);
        } else {
            // An unknown key is a failure, so a misspelt "ofset" is reported instead of silently
            // ignored.
            return (error = "unknown field \"" + key + "\""), false;
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& json, const AssetContext& context,
                                             std::string& error) {
    if (!json.is_object()) return (error = "a material is a JSON object"), nullptr;
    // The name comes from the context, not from the JSON; error messages below name the field but
    // not the material.
    auto material = std::make_shared<Material>(context.name);
    LoadContext plain;  // colours and vectors are read as scene fields are, with nothing to resolve
    for (const auto& [key, value] : json.items()) {
        // Fresh for each field. A non-empty problem is what marks failure, so each branch only
        // fills it in and the check at the end of the loop does the rest.
        std::string problem;
        Color color;
        Vector2 vector;
        if (key == "shader") {
            if (!value.is_string())
                problem = "expected a shader name, not " + JsonExcerpt(value);
            else
                material->shader = value.get<std::string>();
        } else if (key == "color") {
            if (FieldCodec<Color>::Read(color, value, plain, problem)) material->SetColor(color);
        } else if (key == "mainTexture") {
            if (!value.is_string())
                problem = "expected a texture name, not " + JsonExcerpt(value);
            else
                material->SetMainTexture(value.get<std::string>());
        } else if (key == "mainTextureScale") {
            if (FieldCodec<Vector2>::Read(vector, value, plain, problem))
                material->SetMainTextureScale(vector);
        } else if (key == "mainTextureOffset") {
            if (FieldCodec<Vector2>::Read(vector, value, plain, problem))
                material->SetMainTextureOffset(vector);
        } else if (key == "colors" || key == "floats" || key == "textures") {
            if (!value.is_object()) {
                problem = "expected an object of property names";
            } else {
                for (const auto& [property, v] : value.items()) {
                    if (key == "colors") {
                        if (FieldCodec<Color>::Read(color, v, plain, problem))
                            material->SetColor(property, color);
                    } else if (key == "floats") {
                        // Integers count as numbers too, so both 1 and 1.0 are accepted.
                        if (!v.is_number())
                            problem = "expected a number, not " + JsonExcerpt(v);
                        else
                            material->SetFloat(property, v.get<float>());
                    } else {
                        // The returned bool can be ignored because a failure also fills problem,
                        // which is tested next.
                        ReadTextureSlot(v, *material, property, plain, problem);
                    }
                    // Adds the property name and leaves the inner loop; the check after it adds
                    // the key. A text given for "gloss" under "floats" ends as "floats": "gloss":
                    // expected a number, and so on.
                    if (!problem.empty()) {
                        problem = "\"" + property + "\": " + problem;
                        break;
                    }
                }
            }
        } else {
            problem = "unknown field";
        }
        if (!problem.empty()) {
            error = "\"" + key + "\": " + problem;
            // The partly filled material is released here, as this shared_ptr is its only owner.
            return nullptr;
        }
    }
    return material;
}

}  // namespace engine
