#include "toolkit/ads/Advertisements.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticRegistry.h"
#include "toolkit/common/OrbCommon.h"

namespace OrbToolKit {

engine::Ref<Advertisements> Advertisements::instance;
bool Advertisements::initialized = false;
engine::Ref<engine::GameObject> Advertisements::go;
ENGINE_RESET_STATIC(Advertisements::instance, nullptr);
ENGINE_RESET_STATIC(Advertisements::initialized, false);
ENGINE_RESET_STATIC(Advertisements::go, nullptr);

Advertisements* Advertisements::Instance() {
    if (Advertisements* existing = instance.Get()) return existing;
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    if (!runtime || runtime->isShuttingDown()) return nullptr;
    engine::GameObject* object = engine::GameObject::Create("ZiravAdsScripts");
    engine::Object::DontDestroyOnLoad(object);
    go = object;
    instance = object->AddComponent<Advertisements>();
    return instance.Get();
}

void Advertisements::Initialize() {
    if (initialized) return;
    engine::Debug::Log("======> Start Init Ads");
    if (OrbCommon* common = OrbCommon::Instance()) common->Initialize();
    initialized = true;
}

void Advertisements::LoadAdsManual() {
    ActionLoadAdManual.Raise();
}

bool Advertisements::IsInterstitialAvailable() const {
    return false;
}

void Advertisements::ShowInterstitial(const std::string& /*position*/,
                                      std::function<void()> InterstitialClosed) {
    if (InterstitialClosed) InterstitialClosed();
}

void Advertisements::ShowRewardedVideo(const std::string& /*position*/,
                                       std::function<void(bool)> CompleteMethod) {
    if (CompleteMethod) CompleteMethod(true);
}

void Advertisements::ShowBannerCollap() {}

void Advertisements::ForceShowBanner() {}

void Advertisements::ShowAppOpenWhenLoading(const std::string& /*position*/,
                                            std::function<void()> AppOpenAdClosed) {
    if (AppOpenAdClosed) AppOpenAdClosed();
}

}  // namespace OrbToolKit
