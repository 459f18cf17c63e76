/*
 * Registers the layout sizes and the ignore flag under the names scene data uses; the component
 * has no behaviour of its own, and layout code reads its fields.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/assets/Registration.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LayoutElement) {
    r.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

}  // namespace engine
