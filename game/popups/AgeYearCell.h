#pragma once
// AgeYearCell: one visible cell of the age gate's year picker. The picker reuses its cells as it
// scrolls; each draws the year of the entry it is given and turns green while its entry is the
// one under the centre. The cells are not tappable: a touch goes to the picker behind them.

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/SnapListCell.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// One entry of the picker's data list: the text shown and its colour.
struct AgeYearData {
    std::string text;
    engine::Color color;
};

class AgeYearCell : public engine::SnapListCell {
public:
    // Colours on a 0-255 scale: (57, 87, 118) for a year, (108, 189, 0) for the selected one.
    static const engine::Color kYearColor;
    static const engine::Color kSelectedColor;

    // The label that shows the year (defaults to the Text on this object or below it).
    engine::Ref<engine::Text> txtYear;

    void Awake() override;
    // Takes the click listeners off the cell's own button and starts following the selection.
    void Start() override;
    void DrawEntry(const engine::SnapListDataBase& data, int index) override;
    // Recolours for the selection; once the player has touched the picker, the "----" entry reads
    // the year it stands for.
    void OnSelectionChanged(int selectedIndex);

private:
    bool listening_ = false;
};

}  // namespace game
