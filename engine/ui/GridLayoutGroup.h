#pragma once
// GridLayoutGroup: places its children in cells of `cellSize` with `spacing` between them,
// filling rows first (startAxis Horizontal) or columns first, from `startCorner`. The number of
// columns (or rows) is what fits, or fixed by `constraint`.

#include "engine/assets/EnumNames.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
ENGINE_ENUM(GridCorner, UpperLeft, UpperRight, LowerLeft, LowerRight)
ENGINE_ENUM(GridAxis, Horizontal, Vertical)
ENGINE_ENUM(GridConstraint, Flexible, FixedColumnCount, FixedRowCount)

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100.0f, 100.0f};
    Vector2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void SetLayout() override;
    float GetPreferredSize(int axis) const override;
    float GetMinSize(int axis) const override;

    // Columns and rows for `count` children in the current rectangle.
    void GridShape(int count, int& columns, int& rows) const;
};

}  // namespace engine
