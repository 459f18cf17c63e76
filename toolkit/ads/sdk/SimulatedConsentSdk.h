#pragma once
// SimulatedConsentSdk: the consent SDK of this machine (ConsentSdk.h), a Runtime subsystem created
// on first use. Its behaviour is the "consent" record of the simulated network's settings
// (SimulatedAdSettings.h, --ads-sim consent.KEY=VALUE):
//   - the information update answers after the latency (real clock): in the EEA a form is
//     required until the user has answered one, elsewhere consent is not required; it fails while
//     the network is out of reach, and can be set to fail or to never answer;
//   - a form loads after the latency, or fails, never answers, or is not there at all;
//   - a form shown is an overlay on the network's canvas ("Test consent form", Consent / Do not
//     consent). In a window the player answers it; headless, the settings' answer comes after
//     `answerAfter` seconds.
// The answer is kept in the save data, like a real SDK keeps it on the phone, so the next run
// knows consent was obtained. Tests drive it with ShowingForm()->Answer and read what was asked.

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "toolkit/ads/sdk/ConsentSdk.h"
#include "toolkit/ads/sdk/SimulatedAdSettings.h"

namespace engine {
class GameObject;
}

namespace OrbToolKit::MobileAds {

class SimulatedConsentSdk;

// A consent form of the simulated SDK.
class SimulatedConsentForm final : public ConsentForm,
                                   public std::enable_shared_from_this<SimulatedConsentForm> {
public:
    explicit SimulatedConsentForm(SimulatedConsentSdk& sdk);
    void Show(ConsentCallback onDismissed) override;

    bool onScreen() const { return onScreen_; }
    // The user's answer: the form goes and its owner hears of the dismissal.
    void Answer(bool consent);

private:
    friend class SimulatedConsentSdk;
    std::weak_ptr<SimulatedConsentSdk*> sdk_;
    ConsentCallback onDismissed_;
    bool shown_ = false;
    bool onScreen_ = false;
    double shownFor_ = 0;
    engine::Ref<engine::GameObject> overlay_;
};

class SimulatedConsentSdk : public engine::RuntimeSubsystem, public IConsentSdk {
public:
    // The keys of the answer in the save data.
    static constexpr const char* kStatusKey = "SimulatedConsentStatus";
    static constexpr const char* kPersonalizedKey = "SimulatedConsentPersonalized";

    explicit SimulatedConsentSdk(engine::Runtime& runtime);
    ~SimulatedConsentSdk() override;

    static SimulatedConsentSdk& Current();

    void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                  ConsentCallback onComplete) override;
    bool IsConsentFormAvailable() const override { return formAvailable_; }
    ConsentStatus GetConsentStatus() const override { return status_; }
    void LoadConsentForm(ConsentFormCallback onLoaded) override;
    std::optional<bool> PersonalizedAdsAllowed() const override;

    // The settings in force (those of the simulated ad network, read afresh on each call).
    const SimulatedConsentSettings& settings() const;
    // The form on screen, or null.
    std::shared_ptr<SimulatedConsentForm> ShowingForm() const;
    int updateCount() const { return updates_; }
    int formLoadCount() const { return formLoads_; }
    int formShowCount() const { return formShows_; }
    const std::optional<ConsentRequestParameters>& lastParameters() const { return lastParameters_; }
    // Forgets the stored answer, as the debug menu of a real SDK does.
    void Reset();

    void OnLateTick(float deltaTime, float unscaledDeltaTime) override;
    void OnShutdown() override;

private:
    friend class SimulatedConsentForm;
    struct Pending {
        double due;
        std::function<void()> answer;
    };
    void After(double seconds, std::function<void()> answer);
    // Calls `event` on this thread or a worker, as the settings say.
    void Deliver(const std::function<void()>& event) const;
    void Answered(SimulatedConsentForm& form, bool consent);
    engine::GameObject* CreateOverlay(SimulatedConsentForm& form);

    engine::Runtime& runtime_;
    std::shared_ptr<SimulatedConsentSdk*> self_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool formAvailable_ = false;
    std::vector<Pending> pending_;
    std::shared_ptr<SimulatedConsentForm> showing_;
    std::optional<ConsentRequestParameters> lastParameters_;
    int updates_ = 0;
    int formLoads_ = 0;
    int formShows_ = 0;
};

}  // namespace OrbToolKit::MobileAds
