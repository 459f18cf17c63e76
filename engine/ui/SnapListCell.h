#pragma once
// One visible cell of a SnapScrollList. The list reuses its cells as it scrolls: each time a cell
// is given an entry it gets SetIndex(index) and is asked to draw that entry (DrawEntry). Game
// cells derive from this and draw their own entry type.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class SnapListDataBase;
class SnapScrollList;

class SnapListCell : public Component {
public:
    // The entry this cell shows; -1 while it shows none.
    int cellIndex = -1;

    // The list this cell belongs to (null before the list has taken it).
    SnapScrollList* list() const;

    // Called by the list: remembers the index and draws the entry.
    void SetIndex(int index, const SnapListDataBase& data);
    // Draws entry `index` of `data`.
    virtual void DrawEntry(const SnapListDataBase& /*data*/, int /*index*/) {}

private:
    friend class SnapScrollList;
    Ref<SnapScrollList> list_;
};

}  // namespace engine
