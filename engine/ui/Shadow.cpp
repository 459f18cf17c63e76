/*
 * Registers the shadow's colour, offset and alpha switch by name; there is no behaviour here.
 */
#include "engine/ui/Shadow.h"

#include "engine/assets/Registration.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Shadow) {
    r.Field("effectColor", &Shadow::effectColor)
        .Field("effectDistance", &Shadow::effectDistance)
        .Field("useGraphicAlpha", &Shadow::useGraphicAlpha);
}

}  // namespace engine
