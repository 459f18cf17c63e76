/*
 * Puts the consent question to the player while holding the game at time scale 0. Accept and
 * Reject only pass the answer to the Advertisements instance, if there is one, and destroy the
 * object. Resuming the game and calling back are left to OnDestroy, so they don't depend on which
 * path removed the popup.
 */
#include "toolkit/ads/ConsentPopup.h"

#include "engine/assets/Registration.h"
#include "engine/core/Core.h"
#include "engine/ui/Text.h"
#include "toolkit/ads/Advertisements.h"

namespace OrbToolKit {

void ConsentPopup::Initialize(const std::string& text, std::function<void()> closed) {
    if (engine::Text* label = popupText.Get()) label->text = text;
    consentPopupClosed = std::move(closed);
    PauseGame();
}

void ConsentPopup::Accept() {
    if (Advertisements* ads = Advertisements::Instance()) ads->SetUserConsent(true);
    Close();
}

void ConsentPopup::Reject() {
    if (Advertisements* ads = Advertisements::Instance()) ads->SetUserConsent(false);
    Close();
}

void ConsentPopup::Close() {
    engine::Object::Destroy(gameObject());
}

void ConsentPopup::PauseGame() {
    engine::Time::SetTimeScale(0);
}

void ConsentPopup::ResumeGame() {
    engine::Time::SetTimeScale(1);
}

void ConsentPopup::OnDestroy() {
    // The app ending takes the popup down with everything else: nobody is left to continue.
    const engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    if (!runtime || runtime->isShuttingDown()) return;
    ResumeGame();
    // Moved into a local and cleared before the call, so a callback that reaches this popup again
    // finds nothing left to run.
    std::function<void()> closed = std::move(consentPopupClosed);
    consentPopupClosed = nullptr;
    if (closed) closed();
}

ENGINE_REGISTER_COMPONENT(ConsentPopup) {
    r.Field("popupText", &ConsentPopup::popupText)
        .Method("Accept", &ConsentPopup::Accept)
        .Method("Reject", &ConsentPopup::Reject)
        .Method("PauseGame", &ConsentPopup::PauseGame)
        .Method("ResumeGame", &ConsentPopup::ResumeGame);
}

}  // namespace OrbToolKit
