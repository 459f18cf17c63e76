/*
 * Registers the label's text, font, layout and best-fit settings by name; there is no behaviour
 * here.
 */
#include "engine/ui/Text.h"

#include "engine/assets/Registration.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Text) {
    // Names Graphic as the base, so only the fields Text itself declares are listed below.
    r.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("supportRichText", &Text::supportRichText)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

}  // namespace engine
