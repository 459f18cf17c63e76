/*
 * Stores the entry index before calling the virtual draw, so an overriding DrawEntry can already
 * read cellIndex.
 */
#include "engine/ui/SnapListCell.h"

#include "engine/assets/Registration.h"
#include "engine/ui/SnapScrollList.h"

namespace engine {

SnapScrollList* SnapListCell::list() const {
    return list_.Get();
}

void SnapListCell::SetIndex(int index, const SnapListDataBase& data) {
    cellIndex = index;
    DrawEntry(data, index);
}

ENGINE_REGISTER_COMPONENT(SnapListCell) {}

}  // namespace engine
