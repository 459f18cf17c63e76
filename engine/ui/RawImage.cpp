/*
 * Registers RawImage on top of its Graphic base, with the texture name as a field.
 */
#include "engine/ui/RawImage.h"

#include "engine/assets/Registration.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RawImage) {
    r.Base<Graphic>().Field("texture", &RawImage::texture);
}

}  // namespace engine
