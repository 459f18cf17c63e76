#pragma once
// Text drawing without the GPU: TrueType fonts (stb_truetype, DejaVu Sans by default), glyph
// atlases baked per pixel size, and the layout of a UI Text in its rectangle — wrapping,
// alignment, line spacing, best fit, vertical truncation and the colour tags of rich text.
//
// Fonts: a Text's `font` names assets/fonts/<name>.ttf, else a DejaVu face of that name from the
// system's fonts folder; an empty name is "DejaVuSans", and a bold style picks the face's bold
// variant ("DejaVuSans-Bold"). FontLibrary keeps fonts and atlases for its Runtime's life: the
// pointers it returns stay valid that long.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Bitmap.h"

namespace engine {

class Text;

struct GlyphInfo {
    // Atlas rectangle in pixels (bottom-up rows) and the quad's offsets from the pen position, in
    // pixels with y up.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float left = 0, bottom = 0, right = 0, top = 0;
    float advance = 0;
};

// One font at one pixel size: the glyphs baked into an alpha atlas (white, coverage in alpha).
struct GlyphAtlas {
    int pixelSize = 0;
    Bitmap bitmap;
    std::map<uint32_t, GlyphInfo> glyphs;
    uint64_t id = 0;                             // unique per atlas, for the GPU's texture cache
    float ascent = 0, descent = 0, lineGap = 0;  // pixels at this size (descent negative)
};

class FontFace;

class FontLibrary : public RuntimeSubsystem {
public:
    explicit FontLibrary(Runtime& runtime);
    ~FontLibrary() override;

    // Null (reported once) when neither the asset nor the system font exists.
    const FontFace* Face(std::string_view name, bool bold);
    // The atlas of `face` at `pixelSize` (clamped to 4..160), baked on first use.
    const GlyphAtlas* Atlas(const FontFace& face, int pixelSize);

private:
    Runtime& runtime_;
    std::map<std::string, std::unique_ptr<FontFace>, std::less<>> faces_;
    std::map<std::pair<const FontFace*, int>, std::unique_ptr<GlyphAtlas>> atlases_;
};

struct LaidOutGlyph {
    Rect quad;  // in the Text's local space
    Rect uv;    // 0..1 in the atlas
    Color color;
};

struct TextLayoutResult {
    const GlyphAtlas* atlas = nullptr;
    std::vector<LaidOutGlyph> glyphs;
    int fontSize = 0;  // the size used (best fit may pick a smaller one)
    int lineCount = 0;
};

// Lays `text` out in `rect` (its RectTransform's local rectangle). `pixelsPerUnit` is how many
// screen pixels one local unit covers: the atlas is baked for the size the text appears at, so it
// stays sharp. Glyph colours are the text's colour unless a rich-text tag changes them; the caller
// multiplies in the renderer and group alphas.
TextLayoutResult LayoutText(const Text& text, const Rect& rect, float pixelsPerUnit, FontLibrary& fonts);

// The visible characters of rich text with their colours: "<color=#FF0000>a</color>b" is "a" in red
// and "b" in `base`. Tags it does not know (<b>, <i>, <size=…>) are dropped; text that only looks
// like a tag is kept as it is.
struct TextRun {
    std::u32string text;
    Color color;
};
std::vector<TextRun> ParseRichText(std::string_view text, const Color& base, bool richText);

}  // namespace engine
