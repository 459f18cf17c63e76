#pragma once
// InputField: a one-line text box. `text` is what it holds; `textComponent`, when set, shows it
// (kept in step every frame). Typing into it is the windowed build's keyboard's business; code and
// tests set `text` and call EndEdit(), which is what finishing an edit does: raise onEndEdit with
// the text. onEndEdit's scene-bound calls take no argument (see UIEvent).

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Text;

class InputField : public Selectable {
public:
    std::string text;
    Ref<Text> textComponent;
    UIEvent<std::string> onEndEdit;

    // Raises onEndEdit(text) when the field is active and interactable.
    void EndEdit();

    void LateUpdate() override;

private:
    void ShowText();
};

}  // namespace engine
