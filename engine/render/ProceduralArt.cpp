#include "engine/render/ProceduralArt.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"

namespace engine {

namespace {

// A shape as a signed distance in pixels (negative inside). Shapes are painted with one pixel of
// anti-aliasing, so the icons stay smooth at any size the canvas scales them to.
using Distance = std::function<float(Vector2)>;

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

Distance Circle(Vector2 c, float r) {
    return [=](Vector2 p) { return Length(p - c) - r; };
}

Distance Box(Vector2 c, Vector2 half, float radius = 0) {
    return [=](Vector2 p) {
        const Vector2 d{std::abs(p.x - c.x) - half.x + radius, std::abs(p.y - c.y) - half.y + radius};
        const Vector2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
        return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - radius;
    };
}

// A line from a to b, `width` thick with round ends.
Distance Segment(Vector2 a, Vector2 b, float width) {
    return [=](Vector2 p) {
        const Vector2 pa = p - a, ba = b - a;
        const float h = Mathf::Clamp01((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y));
        return Length(pa - ba * h) - width * 0.5f;
    };
}

// A convex or concave polygon (even-odd inside test, distance to the nearest edge).
Distance Polygon(std::vector<Vector2> points) {
    return [points](Vector2 p) {
        float best = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vector2 a = points[j], b = points[i];
            const Vector2 pa = p - a, ba = b - a;
            const float h = Mathf::Clamp01((pa.x * ba.x + pa.y * ba.y) / (ba.x * ba.x + ba.y * ba.y));
            best = std::min(best, Length(pa - ba * h));
            if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

Distance Union(std::vector<Distance> parts) {
    return [parts](Vector2 p) {
        float d = 1e9f;
        for (const auto& part : parts)
            d = std::min(d, part(p));
        return d;
    };
}

Distance Subtract(Distance from, Distance cut) {
    return [=](Vector2 p) { return std::max(from(p), -cut(p)); };
}

Distance Ring(Vector2 c, float r, float width) {
    return [=](Vector2 p) { return std::abs(Length(p - c) - r) - width * 0.5f; };
}

Distance Star(Vector2 c, float outer, float inner, int points = 5) {
    std::vector<Vector2> corners;
    for (int i = 0; i < points * 2; ++i) {
        const float a = Mathf::PI * 0.5f + Mathf::PI * static_cast<float>(i) / points;
        const float r = i % 2 == 0 ? outer : inner;
        corners.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return Polygon(corners);
}

// White with the shape's coverage as alpha; `shade(p)` may darken parts (a button's bottom edge).
Bitmap Paint(int w, int h, const Distance& shape, const std::function<float(Vector2)>& shade = {}) {
    Bitmap out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Vector2 p{x + 0.5f, y + 0.5f};
            const float coverage = Mathf::Clamp01(0.5f - shape(p));
            const float s = shade ? shade(p) : 1.0f;
            const auto v = static_cast<uint8_t>(std::lround(255 * s));
            out.at(x, y) = {v, v, v, static_cast<uint8_t>(std::lround(255 * coverage))};
        }
    return out;
}

SpriteImage Sprite(Bitmap bitmap, int border = 0) {
    SpriteImage s;
    s.bitmap = std::move(bitmap);
    for (int& b : s.border)
        b = border;
    return s;
}

// Icons are drawn on a 128-pixel square with the origin at the bottom-left.
constexpr int kIcon = 128;
constexpr Vector2 kMid{64, 64};

Distance Gear() {
    std::vector<Distance> teeth;
    for (int i = 0; i < 8; ++i) {
        const float a = Mathf::PI * 2 * static_cast<float>(i) / 8;
        const Vector2 dir{std::cos(a), std::sin(a)};
        teeth.push_back(Segment(kMid + dir * 30, kMid + dir * 50, 18));
    }
    teeth.push_back(Circle(kMid, 38));
    return Subtract(Union(teeth), Circle(kMid, 16));
}

Distance Speaker() {
    return Union({Box({34, 64}, {12, 16}, 3), Polygon({{40, 64}, {70, 98}, {70, 30}})});
}

Distance SoundWaves() {
    auto arc = [](float r) {
        return Subtract(Ring({64, 64}, r, 9), Polygon({{64, 64}, {64, 128}, {0, 128}, {0, 0}, {64, 0}}));
    };
    return Union({Speaker(), Subtract(Union({arc(22), arc(40)}), Box({40, 64}, {14, 70}))});
}

Distance Note() {
    return Union({Circle({42, 36}, 15), Circle({90, 46}, 15), Segment({55, 38}, {55, 104}, 9),
                  Segment({103, 48}, {103, 114}, 9), Polygon({{51, 96}, {107, 106}, {107, 120}, {51, 110}})});
}

Distance Vibrate() {
    return Union({Subtract(Box(kMid, {22, 38}, 8), Box({64, 68}, {14, 26}, 2)),
                  Segment({20, 48}, {20, 80}, 8), Segment({108, 48}, {108, 80}, 8),
                  Segment({8, 56}, {8, 72}, 7), Segment({120, 56}, {120, 72}, 7)});
}

Distance Lock() {
    return Union({Box({64, 46}, {34, 28}, 8), Subtract(Ring({64, 80}, 22, 11), Box({64, 58}, {40, 22}))});
}

Distance Play() {
    return Polygon({{42, 30}, {42, 98}, {100, 64}});
}

Distance Replay() {
    return Union({Subtract(Ring(kMid, 36, 14), Polygon({{64, 64}, {128, 90}, {128, 128}, {64, 128}})),
                  Polygon({{60, 118}, {92, 96}, {60, 76}})});
}

Distance Video() {
    return Union({Box({54, 64}, {38, 28}, 8), Polygon({{88, 64}, {118, 88}, {118, 40}})});
}

Distance Home() {
    return Union({Polygon({{64, 112}, {112, 66}, {16, 66}}),
                  Subtract(Box({64, 46}, {32, 28}), Box({64, 34}, {10, 16}))});
}

Distance Close() {
    return Union({Segment({34, 34}, {94, 94}, 18), Segment({34, 94}, {94, 34}, 18)});
}

Distance Back() {
    return Union(
        {Segment({36, 64}, {100, 64}, 16), Segment({36, 64}, {66, 94}, 16), Segment({36, 64}, {66, 34}, 16)});
}

Distance Check() {
    return Union({Segment({26, 64}, {52, 38}, 18), Segment({52, 38}, {104, 92}, 18)});
}

// A wide head with ears leaning out, and eyes cut through so it reads as a face at any size.
Distance CatHead() {
    const Distance head = Union({Box({64, 50}, {46, 38}, 37), Polygon({{24, 66}, {20, 112}, {58, 84}}),
                                 Polygon({{104, 66}, {108, 112}, {70, 84}})});
    return Subtract(head, Union({Circle({46, 54}, 8), Circle({82, 54}, 8)}));
}

Distance Shop() {
    return Union({Box({64, 52}, {38, 32}, 8), Subtract(Ring({64, 86}, 20, 9), Box({64, 70}, {30, 16}))});
}

// A slash across an icon (its "off" state), with a gap cut around it so it reads on any colour.
Distance Slashed(const Distance& icon) {
    return Union({Subtract(icon, Segment({22, 106}, {106, 22}, 26)), Segment({22, 106}, {106, 22}, 12)});
}

// Colours the white pixels of a painted bitmap (switch sprites carry their own colour: the
// switch's Image stays white).
Bitmap Coloured(Bitmap bitmap, uint8_t r, uint8_t g, uint8_t b) {
    for (Color32& p : bitmap.pixels)
        p = {static_cast<uint8_t>(p.r * r / 255), static_cast<uint8_t>(p.g * g / 255),
             static_cast<uint8_t>(p.b * b / 255), p.a};
    return bitmap;
}

std::optional<SpriteImage> Icon(std::string_view name) {
    // "...On" and "...Off" variants of the settings icons: the icon, and the icon struck through.
    bool off = false;
    if (name.ends_with("Off")) {
        off = true;
        name.remove_suffix(3);
    } else if (name.ends_with("On")) {
        name.remove_suffix(2);
    }
    Distance shape;
    if (name == "IconSettings") shape = Gear();
    if (name == "IconSound") shape = SoundWaves();
    if (name == "IconMusic") shape = Note();
    if (name == "IconVibrate") shape = Vibrate();
    if (name == "IconStar") shape = Star(kMid, 58, 24);
    if (name == "IconLock") shape = Lock();
    if (name == "IconPlay") shape = Play();
    if (name == "IconReplay") shape = Replay();
    if (name == "IconVideo") shape = Video();
    if (name == "IconHome") shape = Home();
    if (name == "IconClose") shape = Close();
    if (name == "IconBack") shape = Back();
    if (name == "IconCheck") shape = Check();
    if (name == "IconCat") shape = CatHead();
    if (name == "IconShop") shape = Shop();
    if (!shape) return std::nullopt;
    return Sprite(Paint(kIcon, kIcon, off ? Slashed(shape) : shape));
}

}  // namespace

std::optional<Bitmap> MakeBuiltinTexture(std::string_view name) {
    if (name == "White") return Bitmap(4, 4, {255, 255, 255, 255});
    if (name == "Blob" || name == "Particle") {
        // Blob: a shadow, dark in the middle and fading out; Particle: a soft white dot.
        const bool shadow = name == "Blob";
        Bitmap out(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float r = Length({(x + 0.5f - 32) / 32, (y + 0.5f - 32) / 32});
                const float t = Mathf::Clamp01(1 - r);
                const float alpha = shadow ? t * t * (3 - 2 * t) : std::pow(t, 1.5f);
                const uint8_t v = shadow ? 0 : 255;
                out.at(x, y) = {v, v, v, static_cast<uint8_t>(std::lround(255 * alpha))};
            }
        return out;
    }
    if (name == "Stripes") {
        // Chevrons across the belt, pointing along +v (the way the belt carries things).
        Bitmap out(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const float phase = std::fmod(y + std::abs(x - 31.5f) * 0.6f, 32.0f);
                const float stripe = Mathf::Clamp01(std::min(phase - 4, 20 - phase) * 0.5f + 0.5f);
                const uint8_t v = static_cast<uint8_t>(std::lround(150 + 105 * stripe));
                out.at(x, y) = {v, v, v, 255};
            }
        return out;
    }
    if (name == "Tiles") {
        // A faint grid, so the floor reads as a board and motion across it shows.
        Bitmap out(64, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool line = x < 2 || y < 2;
                const uint8_t v = line ? 226 : 255;
                out.at(x, y) = {v, v, v, 255};
            }
        return out;
    }
    if (name == "Glow") {
        // Brighter toward the bottom edge (v = 0): cones use it along their length.
        Bitmap out(4, 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 4; ++x) {
                const auto v = static_cast<uint8_t>(std::lround(255 * (1 - 0.4f * y / 63.0f)));
                out.at(x, y) = {255, 255, 255, v};
            }
        return out;
    }
    return std::nullopt;
}

std::optional<SpriteImage> MakeBuiltinSprite(std::string_view name) {
    if (name == "Button") {
        // Rounded, with a darker band along the bottom edge (the button's thickness).
        const Distance shape = Box({32, 32}, {32, 32}, 22);
        return Sprite(Paint(64, 64, shape, [](Vector2 p) { return p.y < 9 ? 0.72f : 1.0f; }), 26);
    }
    if (name == "Panel") return Sprite(Paint(96, 96, Box({48, 48}, {48, 48}, 34)), 38);
    if (name == "ProgressBar") return Sprite(Paint(64, 64, Box({32, 32}, {32, 32}, 30)), 31);
    if (name == "Circle") return Sprite(Paint(128, 128, Circle(kMid, 63)));
    if (name == "Ring") return Sprite(Paint(128, 128, Ring(kMid, 56, 12)));
    // A ring with a quarter cut out, which shows its turning (the loading popup).
    if (name == "Spinner")
        return Sprite(Paint(
            128, 128, Subtract(Ring(kMid, 52, 14), Polygon({{64, 64}, {128, 64}, {128, 128}, {64, 128}}))));
    if (name == "JoystickBackground") {
        // A soft ring: an outline with a faint fill inside.
        Bitmap out(256, 256);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x) {
                const float r = Length({x + 0.5f - 128, y + 0.5f - 128});
                const float ring = Mathf::Clamp01(0.5f - (std::abs(r - 118) - 8));
                const float fill = r < 118 ? 0.22f : 0.0f;
                out.at(x, y) = {255, 255, 255, static_cast<uint8_t>(std::lround(255 * std::max(ring, fill)))};
            }
        return Sprite(std::move(out));
    }
    if (name == "JoystickHandle") return Sprite(Paint(128, 128, Circle(kMid, 60)));
    if (name == "SwitchOn" || name == "SwitchOff") {
        // A pill in the switch's state colour, a darker bottom edge like the buttons.
        const Distance pill = Box({75, 35}, {75, 35}, 34);
        Bitmap bitmap = Paint(150, 70, pill, [](Vector2 p) { return p.y < 8 ? 0.78f : 1.0f; });
        return Sprite(name == "SwitchOn" ? Coloured(std::move(bitmap), 108, 189, 0)
                                         : Coloured(std::move(bitmap), 138, 148, 166),
                      34);
    }
    return Icon(name);
}

const std::vector<std::string>& BuiltinSpriteNames() {
    static const std::vector<std::string> names = {
        "Button",       "Panel",         "ProgressBar",        "Circle",
        "Ring",         "Spinner",       "JoystickBackground", "JoystickHandle",
        "IconSettings", "IconSound",     "IconMusic",          "IconVibrate",
        "IconStar",     "IconLock",      "IconPlay",           "IconReplay",
        "IconVideo",    "IconHome",      "IconClose",          "IconBack",
        "IconCat",      "IconCheck",     "IconShop",           "SwitchOn",
        "SwitchOff",    "IconMusicOn",   "IconMusicOff",       "IconSoundOn",
        "IconSoundOff", "IconVibrateOn", "IconVibrateOff"};
    return names;
}

}  // namespace engine
