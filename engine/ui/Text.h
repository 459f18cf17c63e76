#pragma once
// Text: a label. The font is a named asset (empty: the default font). Layout of the glyphs is the
// renderer's business; the UI only keeps what to draw.

#include <string>

#include "engine/assets/EnumNames.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Where text or a layout group's children sit inside their rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };
ENGINE_ENUM(TextAnchor, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
            LowerCenter, LowerRight)
ENGINE_ENUM(FontStyle, Normal, Bold, Italic, BoldAndItalic)
ENGINE_ENUM(HorizontalWrapMode, Wrap, Overflow)
ENGINE_ENUM(VerticalWrapMode, Truncate, Overflow)

class Text : public Graphic {
public:
    std::string text;
    std::string font;
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
};

}  // namespace engine
