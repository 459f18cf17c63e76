#pragma once
// ConsentPopup: the toolkit's own consent question, for a network that needs consent and has no
// window of its own. The manager places the popup template on a fresh canvas above every other one
// and calls Initialize; the popup pauses the game until it goes. Accept and Reject (the targets of
// the template's buttons) store the answer and close the popup; however it is destroyed, the game
// resumes and the closing callback runs once.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace OrbToolKit {

class ConsentPopup : public engine::Component {
public:
    engine::Ref<engine::Text> popupText;
    std::function<void()> consentPopupClosed;

    void Initialize(const std::string& text, std::function<void()> closed);
    void Accept();
    void Reject();
    // Destroys the popup's own object.
    void Close();
    void PauseGame();
    void ResumeGame();

    void OnDestroy() override;
};

}  // namespace OrbToolKit
