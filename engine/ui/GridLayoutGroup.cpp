/*
 * Arranges children in a grid of equal cells and reports the size that grid needs. GridShape turns
 * a child count into columns and rows; SetLayout and GetPreferredSize both rely on it, so
 * placement and measurement agree. In Flexible mode the shape depends on the current rectangle,
 * and so does the preferred size.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Registration.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void GridLayoutGroup::GridShape(int count, int& columns, int& rows) const {
    const RectTransform* rt = rectTransform();
    const Vector2 size = rt ? rt->size() : Vector2::zero;
    // An empty group is measured as one cell, which also keeps the divisors below from becoming
    // zero.
    const int n = std::max(count, 1);
    auto fitting = [&](int axis) {
        const float step = cellSize[axis] + spacing[axis];
        // Cells that do not advance would divide by zero or less, so all are taken to fit in one
        // line.
        if (step <= 0.0f) return n;
        // n cells have only n - 1 gaps, so one spacing is added before dividing. Width 320 without
        // padding, cells of 100 and spacing 10 give 330 / 110 = 3. The small slack keeps an exact
        // fit from rounding down to 2.
        return std::max(
            1, static_cast<int>(std::floor((size[axis] - PaddingOn(axis) + spacing[axis] + 0.001f) / step)));
    };
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            columns = std::max(1, constraintCount);
            // Rounds up: 7 children in 3 columns need 3 rows.
            rows = (n + columns - 1) / columns;
            return;
        case GridConstraint::FixedRowCount:
            rows = std::max(1, constraintCount);
            columns = (n + rows - 1) / rows;
            return;
        case GridConstraint::Flexible:
            if (startAxis == GridAxis::Horizontal) {
                columns = std::min(fitting(0), n);
                rows = (n + columns - 1) / columns;
            } else {
                rows = std::min(fitting(1), n);
                columns = (n + rows - 1) / rows;
            }
            return;
    }
}

void GridLayoutGroup::SetLayout() {
    const std::vector<RectTransform*> children = rectChildren();
    if (children.empty() || !rectTransform()) return;
    const int count = static_cast<int>(children.size());
    int columns = 1;
    int rows = 1;
    GridShape(count, columns, rows);
    const int perLine = startAxis == GridAxis::Horizontal ? columns : rows;
    // The grid is aligned as one block, so a partly filled last line is not aligned separately.
    const Vector2 required{columns * cellSize.x + (columns - 1) * spacing.x,
                           rows * cellSize.y + (rows - 1) * spacing.y};
    const Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
    // Relies on the order of GridCorner: odd values are the right corners, and 2 and 3 the lower
    // ones.
    const int corner = static_cast<int>(startCorner);
    const bool fromRight = corner % 2 == 1;
    const bool fromBottom = corner / 2 == 1;
    for (int i = 0; i < count; ++i) {
        int x = startAxis == GridAxis::Horizontal ? i % perLine : i / perLine;
        int y = startAxis == GridAxis::Horizontal ? i / perLine : i % perLine;
        // Mirrors the index: with 3 columns, 0 becomes 2.
        if (fromRight) x = columns - 1 - x;
        if (fromBottom) y = rows - 1 - y;
        SetChildAlongAxis(*children[i], 0, start.x + (cellSize.x + spacing.x) * x, cellSize.x);
        SetChildAlongAxis(*children[i], 1, start.y + (cellSize.y + spacing.y) * y, cellSize.y);
    }
}

float GridLayoutGroup::GetPreferredSize(int axis) const {
    const int count = static_cast<int>(rectChildren().size());
    int columns = 1;
    int rows = 1;
    GridShape(count, columns, rows);
    const int cells = axis == 0 ? columns : rows;
    return PaddingOn(axis) + cells * cellSize[axis] + std::max(cells - 1, 0) * spacing[axis];
}

float GridLayoutGroup::GetMinSize(int axis) const {
    // One cell, whatever the child count or constraint.
    return PaddingOn(axis) + cellSize[axis];
}

ENGINE_REGISTER_COMPONENT(GridLayoutGroup) {
    r.Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

}  // namespace engine
