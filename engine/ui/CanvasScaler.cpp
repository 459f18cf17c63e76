/*
 * Computes a scale factor from the settings and the screen, and prompts the canvas on the same
 * object to lay itself out again. The scaler never sets the factor itself:
 * Canvas::UpdateRootLayout calls ComputeScaleFactor while the scaler is enabled, and replaces a
 * result that is not positive with 1.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Registration.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"

namespace engine {

float CanvasScaler::ComputeScaleFactor(float screenWidth, float screenHeight, float dpi) const {
    switch (uiScaleMode) {
        case ScaleMode::ConstantPixelSize:
            return scaleFactor;
        case ScaleMode::ScaleWithScreenSize: {
            // Both ratios divide by the reference, so a zero or negative side gives a neutral
            // factor instead.
            if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
            const float widthRatio = screenWidth / referenceResolution.x;
            const float heightRatio = screenHeight / referenceResolution.y;
            switch (screenMatchMode) {
                case ScreenMatchMode::Expand:
                    // The smaller ratio keeps the canvas at least as large as the reference on
                    // both axes. For 1600 x 600 against 800 x 600 the ratios are 2 and 1: Expand
                    // gives 1 and a 1600 x 600 canvas, Shrink gives 2 and an 800 x 300 one.
                    return std::min(widthRatio, heightRatio);
                case ScreenMatchMode::Shrink:
                    return std::max(widthRatio, heightRatio);
                case ScreenMatchMode::MatchWidthOrHeight:
                default: {
                    // Blend in log space so that a screen twice as wide and half as tall as the
                    // reference scales by 1 at a match of 0.5.
                    const float match = Mathf::Clamp01(matchWidthOrHeight);
                    const float logWidth = std::log2(widthRatio);
                    const float logHeight = std::log2(heightRatio);
                    // Ratios of 4 and 1 have logs 2 and 0; a match of 0.5 gives 1, hence a factor
                    // of 2, where a plain average would give 2.5.
                    return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, match));
                }
            }
        }
        case ScaleMode::ConstantPhysicalSize: {
            // A dpi of zero or less means unknown.
            const float screenDpi = dpi > 0.0f ? dpi : fallbackScreenDPI;
            float unitDpi = 1.0f;
            switch (physicalUnit) {
                case PhysicalUnit::Centimeters:
                    unitDpi = 2.54f;
                    break;
                case PhysicalUnit::Millimeters:
                    unitDpi = 25.4f;
                    break;
                case PhysicalUnit::Inches:
                    unitDpi = 1.0f;
                    break;
                case PhysicalUnit::Points:
                    unitDpi = 72.0f;
                    break;
                case PhysicalUnit::Picas:
                    unitDpi = 6.0f;
                    break;
            }
            // Dots per inch over units per inch leaves pixels per unit: 144 dpi in points gives 2.
            return screenDpi / unitDpi;
        }
    }
    // Reached only when uiScaleMode holds none of the listed values.
    return 1.0f;
}

void CanvasScaler::OnEnable() {
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->UpdateRootLayout();
}

void CanvasScaler::Update() {
    if (Canvas* canvas = GetComponent<Canvas>()) canvas->UpdateRootLayout();
}

ENGINE_REGISTER_COMPONENT(CanvasScaler) {
    r.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit)
        .Field("physicalUnit", &CanvasScaler::physicalUnit)
        .Field("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI)
        .Field("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI);
}

}  // namespace engine
