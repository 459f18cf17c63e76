#pragma once
// The textures and UI sprites the game ships without image files: drawn at load from a few
// shapes (soft blobs, stripes, rounded panels, rings, icons), white so that a material colour or
// an Image colour tints them. Each has a name; TextureLibrary looks here when no PNG of that name
// is among the assets.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Bitmap.h"

namespace engine {

struct SpriteImage {
    Bitmap bitmap;
    // Pixels at the left, bottom, right and top edges that keep their size when the sprite is
    // drawn sliced (rounded corners); zero for a sprite that only stretches.
    int border[4] = {0, 0, 0, 0};
};

// Material textures: "White", "Blob" (a soft round shadow), "Particle", "Stripes" (conveyor
// belts), "Tiles" (floors), "Glow" (cones). nullopt for other names.
std::optional<Bitmap> MakeBuiltinTexture(std::string_view name);
// UI sprites: "Button", "Panel", "Circle", "Ring", "Spinner", "JoystickBackground", "JoystickHandle",
// "ProgressBar", and the icons "IconSettings", "IconSound", "IconMusic", "IconVibrate", "IconStar",
// "IconLock", "IconPlay", "IconReplay", "IconVideo", "IconHome", "IconClose", "IconBack",
// "IconCat", "IconCheck", "IconShop" (any icon name with "Off" after it is struck through, with
// "On" it is the plain icon), and the settings switches "SwitchOn" (green) and "SwitchOff" (grey),
// which carry their own colour. nullopt for other names.
std::optional<SpriteImage> MakeBuiltinSprite(std::string_view name);
// Every built-in sprite name (the level checker and tests list them).
const std::vector<std::string>& BuiltinSpriteNames();

}  // namespace engine
