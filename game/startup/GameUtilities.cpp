/*
 * Offers static helpers that share no state except one lazily created random generator, which
 * Shuffle uses. The capture helpers render a camera off screen and pass the picture to a callback
 * before they return.
 */
#include "game/startup/GameUtilities.h"

#include <optional>

#include "engine/core/StaticRegistry.h"
#include "engine/math/Rect.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace game {

namespace {
std::optional<engine::Rng> gameUtilitiesRng;
ENGINE_RESET_STATIC(gameUtilitiesRng, std::nullopt);
}  // namespace

engine::Rng& GameUtilities::rng() {
    // Created on first use and cleared by the reset above, so each Runtime seeds its own
    // generator.
    if (!gameUtilitiesRng) gameUtilitiesRng.emplace();
    return *gameUtilitiesRng;
}

bool GameUtilities::CheckInternetConnection() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

std::vector<int> GameUtilities::GenerateRandomNumbers(int count) {
    std::vector<int> left;
    // A count of zero or less leaves the list empty, and so the result.
    for (int i = 0; i < count; ++i)
        left.push_back(i);
    std::vector<int> result;
    result.reserve(left.size());
    while (!left.empty()) {
        // The upper bound has to be exclusive, because size() is one past the last index. This
        // draws from the engine's sequence, not from rng().
        const int index = engine::Random::Range(0, static_cast<int>(left.size()));
        result.push_back(left[index]);
        left.erase(left.begin() + index);
    }
    return result;
}

void GameUtilities::CameraCapture(engine::Camera* camera, const CaptureCompleted& onCompleted) {
    const engine::Rect area = engine::Screen::safeArea();
    const int height = static_cast<int>(area.height);
    // A safe area 1920 high gives a picture 1280 wide; fractions are cut off.
    const int width = static_cast<int>(area.height * 2.0f / 3.0f);
    CameraCapture(camera, width, height, onCompleted);
}

void GameUtilities::CameraCapture(engine::Camera* camera, int size_x, int size_y,
                                  const CaptureCompleted& onCompleted) {
    if (!camera) {
        engine::Debug::LogError("GameUtilities::CameraCapture: no camera to capture");
        return;
    }
    auto target = std::make_shared<engine::RenderTexture>(size_x, size_y, 24);
    const std::shared_ptr<engine::RenderTexture> previous = engine::RenderTexture::active();
    camera->targetTexture = target;
    camera->Render();
    // ReadPixels takes no source argument, so the target has to be the active one first.
    engine::RenderTexture::SetActive(target);
    auto picture = std::make_shared<engine::Texture2D>(target->width(), target->height());
    picture->ReadPixels(
        engine::Rect(0, 0, static_cast<float>(target->width()), static_cast<float>(target->height())), 0, 0);
    picture->Apply();
    engine::RenderTexture::SetActive(previous);
    camera->targetTexture = nullptr;
    if (onCompleted) onCompleted(std::move(picture));
}

}  // namespace game
