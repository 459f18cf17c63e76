#pragma once
// Canvas: the root of a UI tree. A screen-space canvas (overlay, or camera: pointer routing treats
// both as overlays) sizes its RectTransform to the screen divided by its scale factor (from a
// CanvasScaler on the same object, else `scaleFactor`), centres it on the screen and scales it, so
// that world coordinates under it are screen pixels. A world-space canvas keeps its transform as
// authored and takes no pointer events.
//
// Drawing and hit-testing order: overlay canvases above camera canvases; within each, higher
// `sortingOrder` on top, then the later one in the hierarchy. A nested canvas joins its parent's
// order unless it sets `overrideSorting`, in which case its own `sortingOrder` places it.
// Every enabled canvas takes part in pointer routing (the graphic raycaster is built in).

#include <string>

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
ENGINE_ENUM(RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace)

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool overrideSorting = false;
    // Camera canvases: the camera they are drawn with and how far in front of it. Pointer routing
    // does not need them.
    Ref<Camera> worldCamera;
    float planeDistance = 100.0f;
    std::string sortingLayerName = "Default";
    bool pixelPerfect = false;
    // Scale factor used when no CanvasScaler is present.
    float scaleFactor = 1.0f;

    // The factor applied by the last layout: screen pixels per canvas unit.
    float appliedScaleFactor() const { return appliedScaleFactor_; }
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // A root canvas or one with overrideSorting: it has a place of its own in the sorting order.
    bool isSortingRoot() const;
    // The sorting order that places this canvas (its own, or its sorting root's).
    int effectiveSortingOrder() const;
    bool isScreenSpace() const;
    RectTransform* rectTransform() const;

    // Fits a root screen-space canvas to the current screen (size, position, scale). Called when
    // the canvas is enabled and every frame before pointer routing.
    void UpdateRootLayout();
    // Refreshes every enabled canvas now (after a resolution change, in tests).
    static void ForceUpdateCanvases();

    void OnEnable() override;
    void OnDisable() override;

private:
    float appliedScaleFactor_ = 1.0f;
};

}  // namespace engine
