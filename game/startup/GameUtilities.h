#pragma once
// GameUtilities: helpers of the level screens — network reachability, random orders, and a
// picture of what a camera sees (the level-end capture). Like Utilities, the class owns one
// generator, `rng`, seeded from the engine's random sequence when first used in a Runtime.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "game/startup/Utilities.h"

namespace game {

class GameUtilities {
public:
    using CaptureCompleted = std::function<void(std::shared_ptr<engine::Texture2D>)>;

    // The class's generator, valid for the current Runtime.
    static engine::Rng& rng();

    // True when the device reports any network (carrier or local); says nothing about real
    // internet access (that is the toolkit watchdog's test).
    static bool CheckInternetConnection();

    // 0..count-1 in random order, each number taken uniformly (engine Random.Range) from those
    // left.
    static std::vector<int> GenerateRandomNumbers(int count);

    template <class T>
    static void Shuffle(std::vector<T>& list) {
        detail::ShuffleFromEnd(rng(), list);
    }

    // Renders `camera` once into a new render texture and hands a copy of its pixels to
    // `onCompleted` (when given). The first form takes the safe area's height and two thirds of it
    // as the width (whole pixels); the second the size given. The previously active render target
    // is restored and the camera's target cleared afterwards. Headless runs draw no scene, so the
    // picture is the camera's background colour there; the windowed renderer fills it with the
    // scene. The texture is the caller's to keep.
    static void CameraCapture(engine::Camera* camera, const CaptureCompleted& onCompleted);
    static void CameraCapture(engine::Camera* camera, int size_x, int size_y,
                              const CaptureCompleted& onCompleted);
};

}  // namespace game
