/*
 * Turns a UI Text into coloured, textured quads on the CPU. LayoutText finds the face, has
 * ParseRichText split the text into coloured runs, picks a size, fetches an atlas baked near the
 * on-screen pixel size and places a quad for each visible character. Line breaking and advances
 * use the font's metrics at the local size, while quad shapes come from the atlas and are scaled
 * back to local units. FontLibrary keeps faces and atlases on the heap, so pointers to them
 * survive later insertions.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include "engine/core/Debug.h"
#include "engine/math/ColorUtility.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kDefaultFont = "DejaVuSans";

// The characters every atlas holds: printable ASCII, Latin-1, dashes, quotes, the ellipsis,
// arrows, geometric shapes (the pickers' triangles), stars, music notes and check marks. Others are
// drawn as '?'.
struct CodepointRange {
    uint32_t first;
    int count;
};
constexpr CodepointRange kRanges[] = {{32, 95},       {160, 96},   {0x2010, 0x18}, {0x2190, 0x10},
                                      {0x25A0, 0x60}, {0x2605, 2}, {0x266A, 2},    {0x2713, 2}};

// Ids start at 1 and are shared by every FontLibrary in the process, so atlases of two libraries
// never get the same one; 0 stays the value of an atlas without an id.
uint64_t NextAtlasId() {
    static uint64_t next = 0;
    return ++next;
}

// The lead byte tells how many continuation bytes follow, each adding six bits: C3 A9 gives 3,
// then 3 << 6 | 0x29 = 0xE9. A continuation byte with no lead becomes '?'.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        uint32_t cp = c;
        int extra = 0;
        if (c >= 0xF0)
            cp = c & 0x07, extra = 3;
        else if (c >= 0xE0)
            cp = c & 0x0F, extra = 2;
        else if (c >= 0xC0)
            cp = c & 0x1F, extra = 1;
        else if (c >= 0x80)
            cp = '?';
        ++i;
        for (int k = 0; k < extra && i < s.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

}  // namespace

// A loaded TrueType file with its metrics. stb keeps a pointer into `data` rather than a copy, so
// the bytes must stay in place for as long as `info` is used.
class FontFace {
public:
    std::string name;
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;

    // Em-based sizing: a font size of N draws capital letters about 0.7 N pixels tall.
    float Scale(float pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, pixelSize); }
    float Advance(uint32_t cp, float scale) const {
        int advance = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &lsb);
        return advance * scale;
    }
};

FontLibrary::FontLibrary(Runtime& runtime) : runtime_(runtime) {}
FontLibrary::~FontLibrary() = default;

const FontFace* FontLibrary::Face(std::string_view requested, bool bold) {
    std::string name(requested.empty() ? kDefaultFont : requested);
    // A name that already contains "Bold" is left alone, so "DejaVuSans-Bold" does not get the
    // suffix twice.
    if (bold && name.find("Bold") == std::string::npos) name += "-Bold";
    if (auto it = faces_.find(name); it != faces_.end()) return it->second.get();
    // The entry is made before loading, so a font that cannot be found stays cached as null and
    // neither the disk search nor the error is repeated. Map references survive later insertions.
    auto& slot = faces_[name];
    std::vector<std::filesystem::path> candidates = {
        runtime_.assetsDir() / "fonts" / (name + ".ttf"),
        std::filesystem::path(kSystemFontFolder) / (name + ".ttf")};
    for (const auto& file : candidates) {
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        auto face = std::make_unique<FontFace>();
        face->name = name;
        face->data.assign(std::istreambuf_iterator<char>(in), {});
        if (!stbtt_InitFont(&face->info, face->data.data(),
                            stbtt_GetFontOffsetForIndex(face->data.data(), 0))) {
            Debug::LogError("Font '" + name + "': " + file.string() + " is not a TrueType font");
            // An unusable asset file does not end the search; the system font is tried next.
            continue;
        }
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        slot = std::move(face);
        return slot.get();
    }
    Debug::LogError("Font '" + name + "' is neither assets/fonts/" + name + ".ttf nor in " +
                    kSystemFontFolder +
                    " (scripts/setup installs fonts-dejavu-core); its texts are not drawn");
    return nullptr;
}

const GlyphAtlas* FontLibrary::Atlas(const FontFace& face, int pixelSize) {
    // Clamped before the key is built, so sizes 200 and 160 share one atlas. Callers must take the
    // real size from the atlas's pixelSize.
    pixelSize = std::clamp(pixelSize, 4, 160);
    auto key = std::make_pair(&face, pixelSize);
    if (auto it = atlases_.find(key); it != atlases_.end()) return it->second.get();

    std::vector<stbtt_pack_range> ranges;
    std::vector<std::vector<stbtt_packedchar>> packed;
    // Sized first and then left alone: stb writes through pointers into these arrays, which must
    // stay valid until packing ends.
    for (const auto& r : kRanges)
        packed.emplace_back(r.count);
    for (size_t i = 0; i < std::size(kRanges); ++i) {
        stbtt_pack_range range{};
        // STBTT_POINT_SIZE makes stb treat the size as the em, as FontFace::Scale does. A plain
        // positive number would mean the height from ascent to descent, and the glyphs would no
        // longer match the advances used in layout.
        range.font_size = static_cast<float>(STBTT_POINT_SIZE(pixelSize));
        range.first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
        range.num_chars = kRanges[i].count;
        range.chardata_for_range = packed[i].data();
        ranges.push_back(range);
    }
    // Grow the atlas until everything fits.
    const int width = pixelSize > 48 ? 2048 : 1024;
    std::vector<unsigned char> alpha;
    int height = 128;
    // Each pass starts over with a cleared buffer of twice the height: 128, 256 and so on up to
    // 4096, where it stops even if some glyphs did not fit.
    for (;; height *= 2) {
        alpha.assign(size_t(width) * height, 0);
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, alpha.data(), width, height, 0, 1, nullptr)) continue;
        stbtt_PackSetOversampling(&pack, 1, 1);
        const int ok =
            stbtt_PackFontRanges(&pack, face.data.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pack);
        if (ok || height >= 4096) break;
    }

    auto atlas = std::make_unique<GlyphAtlas>();
    atlas->pixelSize = pixelSize;
    atlas->id = NextAtlasId();
    const float scale = face.Scale(static_cast<float>(pixelSize));
    atlas->ascent = face.ascent * scale;
    atlas->descent = face.descent * scale;
    atlas->lineGap = face.lineGap * scale;
    // Rows flipped to bottom-up; white with the coverage as alpha.
    atlas->bitmap = Bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            atlas->bitmap.at(x, height - 1 - y) = {255, 255, 255, alpha[size_t(y) * width + x]};
    for (size_t i = 0; i < std::size(kRanges); ++i)
        for (int k = 0; k < kRanges[i].count; ++k) {
            const stbtt_packedchar& p = packed[i][k];
            GlyphInfo g;
            g.x0 = p.x0;
            g.x1 = p.x1;
            // Flipping swaps the edges: in an atlas 128 high, a glyph on stb rows 0 to 10 gets y0
            // = 118 and y1 = 128.
            g.y0 = height - p.y1;  // bottom-up rows
            g.y1 = height - p.y0;
            g.left = p.xoff;
            g.right = p.xoff2;
            g.top = -p.yoff;  // stb's y runs down
            g.bottom = -p.yoff2;
            g.advance = p.xadvance;
            atlas->glyphs[kRanges[i].first + static_cast<uint32_t>(k)] = g;
        }
    auto& slot = atlases_[key];
    slot = std::move(atlas);
    return slot.get();
}

// Keeps a stack of colours with `base` at the bottom; each stretch of text between tags takes the
// colour on top. With richText false the whole text is one run in `base`, tags included.
std::vector<TextRun> ParseRichText(std::string_view text, const Color& base, bool richText) {
    std::vector<TextRun> runs;
    std::vector<Color> colours{base};
    auto append = [&](std::string_view part) {
        if (part.empty()) return;
        if (runs.empty() || !(runs.back().color == colours.back())) runs.push_back({{}, colours.back()});
        runs.back().text += DecodeUtf8(part);
    };
    if (!richText) {
        append(text);
        return runs;
    }
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            append(text.substr(i));
            break;
        }
        append(text.substr(i, open - i));
        const size_t close = text.find('>', open);
        if (close == std::string_view::npos) {
            append(text.substr(open));
            break;
        }
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        bool known = true;
        if (tag.starts_with("color=")) {
            std::string value(tag.substr(6));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            if (auto c = ColorUtility::TryParseHtmlString(value)) {
                // The tag's alpha is multiplied by the base's, so fading the Text fades tagged
                // parts too: alpha 1 in a Text at 0.5 gives 0.5.
                colours.push_back(Color(c->r, c->g, c->b, c->a * base.a));
            } else {
                known = false;
            }
        } else if (tag == "/color") {
            // The base colour is never popped, so a stray closing tag is dropped and
            // colours.back() stays valid.
            if (colours.size() > 1) colours.pop_back();
        } else if (!(tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag.starts_with("size=") ||
                     tag == "/size")) {
            known = false;
        }
        if (!known) append(text.substr(open, close - open + 1));
        i = close + 1;
    }
    return runs;
}

namespace {

struct Char {
    uint32_t cp;
    Color color;
};

struct Line {
    std::vector<Char> chars;
    float width = 0;
};

// Splits the characters into lines at newlines and, when wrapping, at the last space that keeps a
// line within `maxWidth` (a word longer than a line is broken where it overflows).
std::vector<Line> BreakLines(const std::vector<Char>& chars, const FontFace& face, float scale, bool wrap,
                             float maxWidth) {
    // Starts with one line, so empty input still gives one and lines.back() is always valid; a
    // final newline adds an empty line.
    std::vector<Line> lines(1);
    auto advance = [&](uint32_t cp) { return face.Advance(cp, scale); };
    for (size_t i = 0; i < chars.size(); ++i) {
        const Char& c = chars[i];
        if (c.cp == '\n') {
            lines.emplace_back();
            continue;
        }
        Line& line = lines.back();
        const float w = advance(c.cp);
        // Spaces never cause a break; they may hang past the edge and are trimmed if the next
        // character breaks there. The emptiness check lets a line take its first character however
        // wide it is.
        if (wrap && line.width + w > maxWidth + 0.01f && !line.chars.empty() && c.cp != ' ') {
            // Move the unfinished word to a new line when the line has a space to break at.
            size_t space = line.chars.size();
            // Finds the index just after the last space. With characters 10 wide and maxWidth 30,
            // "a bcd" overflows at 'c': space is 2, "b" moves to the next line, the first is
            // trimmed to "a", and 'c' and 'd' then join "b". With no space, the current character
            // alone starts the new line.
            while (space > 0 && line.chars[space - 1].cp != ' ')
                --space;
            Line next;
            if (space > 0) {
                next.chars.assign(line.chars.begin() + static_cast<long>(space), line.chars.end());
                line.chars.resize(space);
                while (!line.chars.empty() && line.chars.back().cp == ' ')
                    line.chars.pop_back();
            }
            line.width = 0;
            for (const Char& k : line.chars)
                line.width += advance(k.cp);
            for (const Char& k : next.chars)
                next.width += advance(k.cp);
            // May reallocate `lines`, so the reference `line` must not be used after this; the
            // code below asks for lines.back() again.
            lines.push_back(std::move(next));
        }
        lines.back().chars.push_back(c);
        lines.back().width += w;
    }
    return lines;
}

float LineHeight(const FontFace& face, float scale, float spacing) {
    return (face.ascent - face.descent + face.lineGap) * scale * spacing;
}

bool Fits(const std::vector<Char>& chars, const FontFace& face, float size, const Text& text,
          const Rect& rect) {
    const float scale = face.Scale(size);
    const bool wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
    const auto lines = BreakLines(chars, face, scale, wrap, rect.width);
    for (const Line& l : lines)
        if (l.width > rect.width + 0.01f) return false;
    return lines.size() * LineHeight(face, scale, text.lineSpacing) <= rect.height + 0.01f;
}

}  // namespace

TextLayoutResult LayoutText(const Text& text, const Rect& rect, float pixelsPerUnit, FontLibrary& fonts) {
    TextLayoutResult result;
    const bool bold = text.fontStyle == FontStyle::Bold || text.fontStyle == FontStyle::BoldAndItalic;
    const FontFace* face = fonts.Face(text.font, bold);
    if (!face || text.text.empty()) return result;

    std::vector<Char> chars;
    // A carriage return becomes a space, since the atlas holds no glyph for it and would show '?'.
    for (const TextRun& run : ParseRichText(text.text, text.color, text.supportRichText))
        for (char32_t cp : run.text)
            chars.push_back({static_cast<uint32_t>(cp == '\r' ? ' ' : cp), run.color});

    float size = static_cast<float>(text.fontSize);
    if (text.resizeTextForBestFit) {
        // The largest whole size between min and max that fits the rectangle.
        int lo = std::max(1, text.resizeTextMinSize), hi = std::max(lo, text.resizeTextMaxSize);
        if (!Fits(chars, *face, static_cast<float>(hi), text, rect)) {
            while (lo < hi) {
                // Rounds up so the range always shrinks: with lo 24 and hi 25, mid is 25, whereas
                // rounding down would give 24 and repeat forever once 24 fits.
                const int mid = (lo + hi + 1) / 2;
                if (Fits(chars, *face, static_cast<float>(mid), text, rect)) {
                    lo = mid;
                } else {
                    hi = mid - 1;
                }
            }
        } else {
            lo = hi;
        }
        size = static_cast<float>(lo);
    }
    result.fontSize = static_cast<int>(size);

    // Bake at the size the glyphs appear on screen; lay out in local units.
    const float pixelSize = size * std::max(pixelsPerUnit, 0.01f);
    int bakeSize = static_cast<int>(std::lround(pixelSize));
    if (bakeSize > 64) bakeSize = (bakeSize + 2) / 4 * 4;  // fewer atlases for big titles
    const GlyphAtlas* atlas = fonts.Atlas(*face, bakeSize);
    result.atlas = atlas;
    // Uses the atlas's own size, which rounding and clamping may have changed: size 100 at 2
    // pixels per unit asks for 200, gets 160, and toLocal is 100 / 160 = 0.625.
    const float toLocal = size / static_cast<float>(atlas->pixelSize);  // atlas pixels → local units

    const float scale = face->Scale(size);
    const bool wrap = text.horizontalOverflow == HorizontalWrapMode::Wrap;
    std::vector<Line> lines = BreakLines(chars, *face, scale, wrap, rect.width);
    const float lineHeight = LineHeight(*face, scale, text.lineSpacing);
    if (text.verticalOverflow == VerticalWrapMode::Truncate) {
        // At least one line is kept, even in a rectangle lower than a line; a height of 50 with
        // lines of 20 keeps 2.
        const auto fit = static_cast<size_t>(std::max(1.0f, std::floor((rect.height + 0.01f) / lineHeight)));
        if (lines.size() > fit) lines.resize(fit);
    }
    result.lineCount = static_cast<int>(lines.size());

    // Relies on the alignment's values running left to right, then down: 5 gives column 2 and row
    // 1, the middle right.
    const int anchor = static_cast<int>(text.alignment);
    const int column = anchor % 3;  // 0 left, 1 centre, 2 right
    const int row = anchor / 3;     // 0 upper, 1 middle, 2 lower
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float top = rect.yMax();
    if (row == 1) top = rect.center().y + blockHeight * 0.5f;
    if (row == 2) top = rect.yMin() + blockHeight;
    const float ascent = face->ascent * scale;
    // Centre the glyph box of each line in its line height.
    const float lead = (lineHeight - (face->ascent - face->descent) * scale) * 0.5f;

    const float atlasW = static_cast<float>(atlas->bitmap.width),
                atlasH = static_cast<float>(atlas->bitmap.height);
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = rect.xMin();
        if (column == 1) x = rect.center().x - line.width * 0.5f;
        if (column == 2) x = rect.xMax() - line.width;
        // y points up, so lines go down from `top`. With line height 30, ascent 18 and descent -6,
        // lead is 3 and the first baseline lies 21 below top.
        const float baseline = top - lineHeight * static_cast<float>(li) - lead - ascent;
        for (const Char& c : line.chars) {
            auto it = atlas->glyphs.find(c.cp);
            if (it == atlas->glyphs.end()) it = atlas->glyphs.find('?');
            const float advance = face->Advance(it == atlas->glyphs.end() ? '?' : it->first, scale);
            // Glyphs without pixels, such as the space, get no quad but still move x on.
            if (it != atlas->glyphs.end() && it->second.x1 > it->second.x0) {
                const GlyphInfo& g = it->second;
                LaidOutGlyph out;
                out.quad = Rect::MinMaxRect(x + g.left * toLocal, baseline + g.bottom * toLocal,
                                            x + g.right * toLocal, baseline + g.top * toLocal);
                out.uv = Rect::MinMaxRect(g.x0 / atlasW, g.y0 / atlasH, g.x1 / atlasW, g.y1 / atlasH);
                out.color = c.color;
                result.glyphs.push_back(out);
            }
            x += advance;
        }
    }
    return result;
}

}  // namespace engine
