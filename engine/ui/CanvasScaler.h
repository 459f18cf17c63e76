#pragma once
// CanvasScaler: picks the scale factor of the canvas on the same object.
//   ConstantPixelSize: `scaleFactor`.
//   ScaleWithScreenSize: the screen compared to `referenceResolution`. MatchWidthOrHeight blends
//     the width and height ratios logarithmically by `matchWidthOrHeight` (0 = width, 1 = height);
//     Expand takes the smaller ratio, Shrink the larger.
//   ConstantPhysicalSize: screen dpi (or `fallbackScreenDPI` when unknown) over the unit's dpi.

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
enum class PhysicalUnit { Centimeters, Millimeters, Inches, Points, Picas };
ENGINE_ENUM(ScaleMode, ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize)
ENGINE_ENUM(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink)
ENGINE_ENUM(PhysicalUnit, Centimeters, Millimeters, Inches, Points, Picas)

class CanvasScaler : public Component {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;
    PhysicalUnit physicalUnit = PhysicalUnit::Points;
    float fallbackScreenDPI = 96.0f;
    float defaultSpriteDPI = 96.0f;

    // The factor for a screen of the given pixel size (and dpi, 0 when unknown).
    float ComputeScaleFactor(float screenWidth, float screenHeight, float dpi) const;

    void OnEnable() override;
    // Applies changed settings to the canvas, as the scaler does every frame.
    void Update() override;
};

}  // namespace engine
