// The number field of the debug panel: end of an edit, the label, and an inert or hidden field.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "support/RuntimeFixture.h"

using namespace engine;

namespace {

// Runs a text field without a keyboard: the label takes over the field's text during a frame step,
// and EndEdit hands that text to the listeners only while the field can act.
class InputFieldTest : public testsupport::RuntimeFixture {};

TEST_F(InputFieldTest, EndEditRaisesTheTextAndTheLabelShowsIt) {
    GameObject* object = GameObject::CreateUI("Field");
    auto* field = object->AddComponent<InputField>();
    auto* label = GameObject::CreateUI("Text", object->transform())->AddComponent<Text>();
    field->textComponent = label;
    std::string edited;
    int calls = 0;
    field->onEndEdit.AddListener([&](std::string text) {
        edited = std::move(text);
        ++calls;
    });

    field->text = "42";
    Step();
    EXPECT_EQ(label->text, "42");
    field->EndEdit();
    EXPECT_EQ(edited, "42");

    // Each refusal is tried alone, first inert but shown, then hidden but interactable, so neither
    // check can cover for the other.
    field->interactable = false;
    field->EndEdit();
    object->SetActive(false);
    field->interactable = true;
    field->EndEdit();
    EXPECT_EQ(calls, 1) << "a field that is inert or hidden finishes no edit";
}

}  // namespace
