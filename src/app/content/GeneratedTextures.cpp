#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/content/GeneratedContent.h"
#include "engine/Color.h"

namespace app {
namespace {

using engine::Color;
using engine::Texture2D;

struct Point {
    float x, y;
};

// A box in pixels that a shape lies wholly inside.
struct Bounds {
    float left, top, right, bottom;
};

// Shapes are signed distances in pixels: negative inside, positive outside. Painting turns
// the distance into coverage over about one pixel, so every edge comes out antialiased. Each
// carries its bounds, so a fill looks only at the pixels the shape can cover.
struct Shape {
    std::function<float(float x, float y)> distance;
    Bounds bounds;

    float operator()(float x, float y) const { return distance(x, y); }
};
using Paint = std::function<Color(float x, float y)>;

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

Bounds Around(Point centre, float reach) {
    return {centre.x - reach, centre.y - reach, centre.x + reach, centre.y + reach};
}

Shape Circle(Point centre, float radius) {
    return {[=](float x, float y) { return Length(x - centre.x, y - centre.y) - radius; },
            Around(centre, radius)};
}

Shape Ring(Point centre, float radius, float thickness) {
    return {[=](float x, float y) {
                return std::abs(Length(x - centre.x, y - centre.y) - radius) - thickness * 0.5f;
            },
            Around(centre, radius + thickness * 0.5f)};
}

Shape RoundBox(float left, float top, float right, float bottom, float corner) {
    const float cx = (left + right) * 0.5f;
    const float cy = (top + bottom) * 0.5f;
    const float hx = (right - left) * 0.5f - corner;
    const float hy = (bottom - top) * 0.5f - corner;
    return {[=](float x, float y) {
                const float qx = std::abs(x - cx) - hx;
                const float qy = std::abs(y - cy) - hy;
                return Length(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                       std::min(std::max(qx, qy), 0.0f) - corner;
            },
            {std::min(left, right), std::min(top, bottom), std::max(left, right),
             std::max(top, bottom)}};
}

Shape Box(float left, float top, float right, float bottom) {
    return RoundBox(left, top, right, bottom, 0);
}

// A stroke with round ends from a to b.
Shape Segment(Point a, Point b, float thickness) {
    const float reach = thickness * 0.5f;
    return {[=](float x, float y) {
                const float px = x - a.x, py = y - a.y;
                const float dx = b.x - a.x, dy = b.y - a.y;
                const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
                return Length(px - dx * t, py - dy * t) - reach;
            },
            {std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::max(a.x, b.x) + reach,
             std::max(a.y, b.y) + reach}};
}

// Any simple polygon, corners in order.
Shape Polygon(std::vector<Point> corners) {
    Bounds bounds{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Point& corner : corners) {
        bounds = {std::min(bounds.left, corner.x), std::min(bounds.top, corner.y),
                  std::max(bounds.right, corner.x), std::max(bounds.bottom, corner.y)};
    }
    const auto distance = [corners = std::move(corners)](float x, float y) {
        float distance = 1e9f;
        float sign = 1;
        for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const Point a = corners[i], b = corners[j];
            const float ex = b.x - a.x, ey = b.y - a.y;
            const float wx = x - a.x, wy = y - a.y;
            const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            distance = std::min(distance, Length(wx - ex * t, wy - ey * t));
            const bool above = y >= a.y, below = y<b.y, left = ex * wy> ey * wx;
            if ((above && below && left) || (!above && !below && !left)) {
                sign = -sign;
            }
        }
        return sign * distance;
    };
    return {distance, bounds};
}

Shape Union(Shape a, Shape b) {
    const Bounds bounds{
        std::min(a.bounds.left, b.bounds.left), std::min(a.bounds.top, b.bounds.top),
        std::max(a.bounds.right, b.bounds.right), std::max(a.bounds.bottom, b.bounds.bottom)};
    return {[=](float x, float y) { return std::min(a(x, y), b(x, y)); }, bounds};
}

Shape Cut(Shape shape, Shape hole) {
    const Bounds bounds = shape.bounds;
    return {[=](float x, float y) { return std::max(shape(x, y), -hole(x, y)); }, bounds};
}

// Grows (positive) or shrinks the shape by pixels: outlines are the grown shape drawn first.
Shape Grow(Shape shape, float pixels) {
    const float reach = std::max(pixels, 0.0f);
    const Bounds bounds{shape.bounds.left - reach, shape.bounds.top - reach,
                        shape.bounds.right + reach, shape.bounds.bottom + reach};
    return {[=](float x, float y) { return shape(x, y) - pixels; }, bounds};
}

Paint Flat(Color color) {
    return [=](float, float) { return color; };
}

Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Top to bottom between two rows.
Paint Vertical(Color top, Color bottom, float fromY, float toY) {
    return [=](float, float y) { return Mix(top, bottom, (y - fromY) / (toY - fromY)); };
}

// Pixel columns left..right-1 and rows top..bottom-1; the whole picture by default.
struct Area {
    int left = 0, top = 0, right = 1 << 20, bottom = 1 << 20;
};

// Pixels in straight alpha, painted back to front with "over".
class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), pixels_(width * height, Color(0, 0, 0, 0)) {}

    // Only the pixels of `area` are looked at: small shapes on a big picture pass their bounds.
    // Beyond a pixel past its bounds a shape covers nothing.
    void Fill(const Shape& shape, const Paint& paint, Area area = {}) {
        const Bounds& near = shape.bounds;
        const int top = std::max({0, area.top, static_cast<int>(std::floor(near.top)) - 2});
        const int bottom =
            std::min({height_, area.bottom, static_cast<int>(std::ceil(near.bottom)) + 2});
        const int left = std::max({0, area.left, static_cast<int>(std::floor(near.left)) - 2});
        const int right =
            std::min({width_, area.right, static_cast<int>(std::ceil(near.right)) + 2});
        for (int row = top; row < bottom; ++row) {
            for (int column = left; column < right; ++column) {
                const float x = column + 0.5f, y = row + 0.5f;
                const float coverage = std::clamp(0.5f - shape(x, y), 0.0f, 1.0f);
                if (coverage > 0) {
                    Color color = paint(x, y);
                    color.a *= coverage;
                    Over(pixels_[row * width_ + column], color);
                }
            }
        }
    }
    void Fill(const Shape& shape, Color color, Area area = {}) { Fill(shape, Flat(color), area); }

    // The shape in `fill` with a dark rim around it.
    void Outlined(const Shape& shape, const Paint& fill, Color rim, float rimWidth) {
        Fill(Grow(shape, rimWidth), rim);
        Fill(shape, fill);
    }

    std::shared_ptr<Texture2D> Make(std::string name) const {
        std::vector<uint8_t> rgba;
        rgba.reserve(pixels_.size() * 4);
        for (const Color& p : pixels_) {
            for (float channel : {p.r, p.g, p.b, p.a}) {
                rgba.push_back(
                    static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255)));
            }
        }
        return Texture2D::FromPixels(std::move(name), width_, height_, std::move(rgba));
    }

private:
    static void Over(Color& under, Color over) {
        const float a = over.a + under.a * (1 - over.a);
        if (a <= 0) {
            return;
        }
        const auto channel = [&](float top, float bottom) {
            return (top * over.a + bottom * under.a * (1 - over.a)) / a;
        };
        under = {channel(over.r, under.r), channel(over.g, under.g), channel(over.b, under.b), a};
    }

    int width_;
    int height_;
    std::vector<Color> pixels_;
};

constexpr Color kInk{0.04f, 0.04f, 0.05f, 1};

// Four ticks around a gap with a centre dot, white on a dark rim so it reads on sky and on
// walls alike. 64 px: the scope read-out is placed by a fifth of this size.
std::shared_ptr<Texture2D> Crosshair(const std::string& path) {
    constexpr float size = 64, c = size / 2, gap = 8, reach = 26;
    Canvas canvas(64, 64);
    const Shape ticks = Union(
        Union(Segment({c, c - reach}, {c, c - gap}, 3), Segment({c, c + gap}, {c, c + reach}, 3)),
        Union(Segment({c - reach, c}, {c - gap, c}, 3), Segment({c + gap, c}, {c + reach, c}, 3)));
    const Shape marks = Union(ticks, Circle({c, c}, 1.6f));
    canvas.Outlined(marks, Flat(Color::white()), Color(0, 0, 0, 0.7f), 1.5f);
    return canvas.Make(path);
}

// The view through the scope, drawn over the full screen height at 1.8:1: black outside the
// round lens, clear inside it but for a darkened rim and a mil-dot reticle (fine cross, thick
// posts towards the edge, dots one mil apart).
std::shared_ptr<Texture2D> Scope(const std::string& path) {
    constexpr int width = 1152, height = 640;
    constexpr Point c{width / 2.0f, height / 2.0f};
    constexpr float lens = height * 0.47f;
    constexpr float mil = lens / 11;  // five dots on each arm, then the thick posts
    constexpr Area inLens{static_cast<int>(c.x - lens) - 4, static_cast<int>(c.y - lens) - 4,
                          static_cast<int>(c.x + lens) + 5, static_cast<int>(c.y + lens) + 5};
    Canvas canvas(width, height);
    // Shade inside the lens edge, as the tube's shadow.
    canvas.Fill(
        Circle(c, lens),
        [=](float x, float y) {
            const float edge = (Length(x - c.x, y - c.y) - lens * 0.8f) / (lens * 0.2f);
            return Color(0, 0, 0,
                         std::clamp(edge, 0.0f, 1.0f) * std::clamp(edge, 0.0f, 1.0f) * 0.85f);
        },
        inLens);
    canvas.Fill(Cut(Box(0, 0, width, height), Circle(c, lens)), kInk);
    canvas.Fill(Ring(c, lens, 3), Color(0.12f, 0.12f, 0.13f, 1), inLens);

    const Color line{0, 0, 0, 0.92f};
    canvas.Fill(Union(Box(c.x - lens, c.y - 0.75f, c.x + lens, c.y + 0.75f),
                      Box(c.x - 0.75f, c.y - lens, c.x + 0.75f, c.y + lens)),
                line, inLens);
    const float post = mil * 6;
    canvas.Fill(Union(Union(Box(c.x - lens, c.y - 3, c.x - post, c.y + 3),
                            Box(c.x + post, c.y - 3, c.x + lens, c.y + 3)),
                      Box(c.x - 3, c.y + post, c.x + 3, c.y + lens)),
                line, inLens);
    for (int step = 1; step <= 5; ++step) {
        const float d = step * mil;
        for (const Point dot :
             {Point{c.x + d, c.y}, Point{c.x - d, c.y}, Point{c.x, c.y + d}, Point{c.x, c.y - d}}) {
            const int x = static_cast<int>(dot.x), y = static_cast<int>(dot.y);
            canvas.Fill(Circle(dot, 2.6f), line, {x - 5, y - 5, x + 6, y + 6});
        }
    }
    return canvas.Make(path);
}

// A gold padlock for levels not yet unlocked.
std::shared_ptr<Texture2D> Padlock(const std::string& path) {
    Canvas canvas(128, 128);
    const Shape shackle =
        Cut(Union(Ring({64, 48}, 26, 12), Box(32, 48, 44, 70)), Box(0, 52, 31, 80));
    const Shape shackleRight = Box(84, 48, 96, 66);
    canvas.Outlined(Union(shackle, shackleRight),
                    Vertical({0.86f, 0.87f, 0.9f, 1}, {0.5f, 0.52f, 0.56f, 1}, 16, 70), kInk, 3);
    const Shape body = RoundBox(18, 58, 110, 120, 12);
    canvas.Outlined(body, Vertical({1, 0.84f, 0.35f, 1}, {0.72f, 0.48f, 0.1f, 1}, 58, 120), kInk,
                    3);
    canvas.Fill(RoundBox(24, 62, 104, 70, 4), Color(1, 1, 1, 0.25f));
    canvas.Fill(Union(Circle({64, 84}, 8), Polygon({{60, 86}, {68, 86}, {71, 106}, {57, 106}})),
                Color(0.18f, 0.1f, 0.02f, 1));
    return canvas.Make(path);
}

// The menu's rifle pictures: side views, muzzle to the right, 512 x 192.
constexpr int kRifleWidth = 512, kRifleHeight = 192;

void RifleScope(Canvas& canvas, float left, float right, float y, Color body) {
    const Shape tube = Union(Union(RoundBox(left, y - 9, right, y + 9, 8),
                                   RoundBox(left - 14, y - 14, left + 26, y + 14, 6)),
                             RoundBox(right - 34, y - 16, right + 6, y + 16, 6));
    canvas.Outlined(tube, Vertical(Mix(body, Color::white(), 0.35f), body, y - 16, y + 16), kInk,
                    2.5f);
    canvas.Fill(RoundBox(left + 4, y - 6, right - 10, y - 3, 2), Color(1, 1, 1, 0.28f));
    const float mount = (right - left) * 0.2f;
    canvas.Outlined(Union(Box(left + mount, y + 8, left + mount + 14, y + 22),
                          Box(right - mount - 14, y + 8, right - mount, y + 22)),
                    Flat(Mix(body, kInk, 0.4f)), kInk, 2);
    const float turret = (left + right) * 0.5f;
    canvas.Outlined(RoundBox(turret - 10, y - 22, turret + 10, y - 8, 3),
                    Flat(Mix(body, kInk, 0.2f)), kInk, 2);
}

// "Barret": a long bolt-action rifle, gunmetal with a walnut stock, bolt knob and bipod.
std::shared_ptr<Texture2D> RifleBarret(const std::string& path) {
    Canvas canvas(kRifleWidth, kRifleHeight);
    const Color metal{0.26f, 0.28f, 0.31f, 1};
    const Color wood{0.5f, 0.28f, 0.13f, 1};
    // Bipod legs under the fore end.
    canvas.Outlined(Union(Segment({352, 112}, {330, 170}, 6), Segment({358, 112}, {384, 170}, 6)),
                    Flat(Mix(metal, kInk, 0.3f)), kInk, 2);
    const Shape barrel = Union(RoundBox(300, 92, 486, 102, 3), RoundBox(480, 87, 506, 107, 3));
    canvas.Outlined(barrel, Vertical(Mix(metal, Color::white(), 0.3f), metal, 87, 107), kInk, 2.5f);
    const Shape stock = Polygon({{14, 86},
                                 {60, 84},
                                 {120, 92},
                                 {170, 92},
                                 {186, 118},
                                 {214, 118},
                                 {230, 96},
                                 {348, 96},
                                 {352, 114},
                                 {236, 118},
                                 {214, 140},
                                 {176, 142},
                                 {150, 116},
                                 {110, 112},
                                 {20, 134},
                                 {10, 130}});
    canvas.Outlined(stock,
                    Vertical(Mix(wood, Color::white(), 0.25f), Mix(wood, kInk, 0.35f), 84, 142),
                    kInk, 3);
    const Shape action = RoundBox(150, 80, 304, 100, 5);
    canvas.Outlined(action, Vertical(Mix(metal, Color::white(), 0.3f), metal, 80, 100), kInk, 2.5f);
    canvas.Outlined(Union(Segment({196, 92}, {204, 118}, 6), Circle({206, 122}, 8)),
                    Flat(Mix(metal, Color::white(), 0.2f)), kInk, 2);
    canvas.Outlined(Cut(Ring({232, 120}, 13, 4), Box(210, 96, 256, 114)), Flat(metal), kInk, 1.5f);
    canvas.Fill(Polygon({{20, 88}, {60, 86}, {118, 94}, {60, 92}}), Color(1, 1, 1, 0.18f));
    RifleScope(canvas, 170, 300, 62, {0.16f, 0.17f, 0.19f, 1});
    return canvas.Make(path);
}

// "Blast": a compact semi-automatic, desert tan with a box magazine and a muzzle brake.
std::shared_ptr<Texture2D> RifleBlast(const std::string& path) {
    Canvas canvas(kRifleWidth, kRifleHeight);
    const Color tan{0.72f, 0.6f, 0.4f, 1};
    const Color dark{0.2f, 0.2f, 0.21f, 1};
    const Shape barrel = Union(RoundBox(320, 88, 470, 98, 3), RoundBox(462, 82, 500, 104, 4));
    canvas.Outlined(barrel, Vertical(Mix(dark, Color::white(), 0.3f), dark, 82, 104), kInk, 2.5f);
    canvas.Fill(Union(Box(472, 86, 476, 100), Box(482, 86, 486, 100)), kInk);
    const Shape magazine = Polygon({{206, 104}, {246, 104}, {256, 166}, {220, 170}});
    canvas.Outlined(magazine, Vertical(Mix(dark, Color::white(), 0.15f), dark, 104, 170), kInk,
                    2.5f);
    const Shape body = Polygon({{18, 78},
                                {84, 80},
                                {120, 76},
                                {340, 76},
                                {344, 108},
                                {178, 110},
                                {166, 148},
                                {140, 150},
                                {136, 112},
                                {96, 110},
                                {24, 124},
                                {14, 120}});
    canvas.Outlined(body, Vertical(Mix(tan, Color::white(), 0.3f), Mix(tan, kInk, 0.3f), 76, 150),
                    kInk, 3);
    canvas.Fill(RoundBox(28, 86, 80, 94, 3), Color(0, 0, 0, 0.25f));
    for (int slot = 0; slot < 5; ++slot) {
        const float x = 262 + slot * 14.0f;
        canvas.Fill(RoundBox(x, 90, x + 8, 100, 3), Color(0, 0, 0, 0.35f));
    }
    canvas.Outlined(Cut(Ring({172, 116}, 13, 4), Box(150, 96, 196, 108)), Flat(dark), kInk, 1.5f);
    canvas.Fill(RoundBox(120, 80, 338, 84, 2), Color(1, 1, 1, 0.22f));
    RifleScope(canvas, 150, 290, 56, dark);
    return canvas.Make(path);
}

// A rounded plate: a rim of `frame` colour `rim` pixels wide around a vertical gradient from
// `top` to `bottom`, the ground of buttons, panels, cards and control icons.
void FramedPlate(Canvas& canvas, float width, float height, float radius, Color frame, Color top,
                 Color bottom, float rim = 2) {
    canvas.Fill(RoundBox(0, 0, width, height, radius), frame);
    canvas.Fill(RoundBox(rim, rim, width - rim, height - rim, radius - rim),
                Vertical(top, bottom, rim, height - rim));
}

// 9-slice pictures for the GUI skin, drawn with a 12 px border: dark glass panel, raised
// button with a light edge, and the house banner's strip with an accent bar.
std::shared_ptr<Texture2D> UiPanel(const std::string& path) {
    Canvas canvas(48, 48);
    FramedPlate(canvas, 48, 48, 10, Color(0.55f, 0.62f, 0.7f, 0.55f), {0.1f, 0.13f, 0.17f, 0.88f},
                {0.05f, 0.06f, 0.08f, 0.92f});
    return canvas.Make(path);
}

std::shared_ptr<Texture2D> UiButton(const std::string& path) {
    Canvas canvas(48, 48);
    FramedPlate(canvas, 48, 48, 10, Color(0.02f, 0.03f, 0.03f, 0.9f), {0.98f, 0.66f, 0.2f, 1},
                {0.78f, 0.38f, 0.06f, 1});
    canvas.Fill(RoundBox(5, 4, 43, 14, 5), Color(1, 1, 1, 0.22f));
    return canvas.Make(path);
}

std::shared_ptr<Texture2D> Banner(const std::string& path) {
    Canvas canvas(48, 48);
    FramedPlate(canvas, 48, 48, 8, Color(0.95f, 0.62f, 0.15f, 1), {0.16f, 0.22f, 0.18f, 0.97f},
                {0.07f, 0.1f, 0.08f, 0.97f});
    canvas.Fill(Box(2, 38, 46, 41), Color(0.95f, 0.62f, 0.15f, 0.8f));
    return canvas.Make(path);
}

// On-screen control icons, 128 px: a translucent disc the thumb sits on, the symbol on top.
constexpr float kIcon = 128, kMid = kIcon / 2;

Canvas IconDisc(Color rim) {
    Canvas canvas(128, 128);
    canvas.Fill(Circle({kMid, kMid}, 62), Color(0.05f, 0.06f, 0.07f, 0.45f));
    canvas.Fill(Ring({kMid, kMid}, 59, 4), rim);
    return canvas;
}

std::shared_ptr<Texture2D> TouchLook(const std::string& path) {
    Canvas canvas(128, 128);
    canvas.Fill(Circle({kMid, kMid}, 62), Color(0.05f, 0.06f, 0.07f, 0.3f));
    canvas.Fill(Ring({kMid, kMid}, 59, 3), Color(1, 1, 1, 0.55f));
    canvas.Fill(Ring({kMid, kMid}, 20, 3), Color(1, 1, 1, 0.7f));
    const Color arrow{1, 1, 1, 0.8f};
    canvas.Fill(Polygon({{kMid, 12}, {kMid + 12, 28}, {kMid - 12, 28}}), arrow);
    canvas.Fill(Polygon({{kMid, 116}, {kMid - 12, 100}, {kMid + 12, 100}}), arrow);
    canvas.Fill(Polygon({{12, kMid}, {28, kMid - 12}, {28, kMid + 12}}), arrow);
    canvas.Fill(Polygon({{116, kMid}, {100, kMid + 12}, {100, kMid - 12}}), arrow);
    return canvas.Make(path);
}

std::shared_ptr<Texture2D> TouchFire(const std::string& path) {
    Canvas canvas(128, 128);
    canvas.Fill(Circle({kMid, kMid}, 62),
                Vertical({0.9f, 0.2f, 0.14f, 0.75f}, {0.55f, 0.06f, 0.04f, 0.8f}, 2, 126));
    canvas.Fill(Ring({kMid, kMid}, 59, 4), Color(1, 0.85f, 0.8f, 0.9f));
    const Color white{1, 1, 1, 0.95f};
    canvas.Fill(Ring({kMid, kMid}, 26, 5), white);
    canvas.Fill(
        Union(Union(Box(kMid - 2.5f, 24, kMid + 2.5f, 50), Box(kMid - 2.5f, 78, kMid + 2.5f, 104)),
              Union(Box(24, kMid - 2.5f, 50, kMid + 2.5f), Box(78, kMid - 2.5f, 104, kMid + 2.5f))),
        white);
    canvas.Fill(Circle({kMid, kMid}, 4), white);
    return canvas.Make(path);
}

std::shared_ptr<Texture2D> TouchPause(const std::string& path) {
    Canvas canvas = IconDisc(Color(1, 1, 1, 0.7f));
    canvas.Fill(Union(RoundBox(42, 36, 58, 92, 3), RoundBox(70, 36, 86, 92, 3)),
                Color(1, 1, 1, 0.9f));
    return canvas.Make(path);
}

// A circular arrow.
std::shared_ptr<Texture2D> TouchReload(const std::string& path) {
    Canvas canvas = IconDisc(Color(1, 0.8f, 0.35f, 0.8f));
    const Color white{1, 1, 1, 0.92f};
    canvas.Fill(
        Cut(Ring({kMid, kMid}, 30, 9), Polygon({{kMid, kMid}, {128, 20}, {128, 0}, {kMid + 6, 0}})),
        white);
    const float angle = -std::numbers::pi_v<float> * 0.3f;  // where the ring is cut open
    const Point tip{kMid + 30 * std::cos(angle) + 4, kMid + 30 * std::sin(angle) - 4};
    canvas.Fill(
        Polygon({{tip.x + 16, tip.y - 10}, {tip.x + 8, tip.y + 20}, {tip.x - 14, tip.y - 2}}),
        white);
    return canvas.Make(path);
}

// The knob of the walking stick: a pale disc with a soft rim.
std::shared_ptr<Texture2D> TouchKnob(const std::string& path) {
    Canvas canvas(128, 128);
    canvas.Fill(Circle({kMid, kMid}, 60), Color(1, 1, 1, 0.35f));
    canvas.Fill(Ring({kMid, kMid}, 57, 5), Color(1, 1, 1, 0.8f));
    return canvas.Make(path);
}

// A scope seen from the side of the lens: a ring with a cross, a plus beside it.
std::shared_ptr<Texture2D> TouchZoom(const std::string& path) {
    Canvas canvas = IconDisc(Color(0.55f, 0.8f, 1, 0.8f));
    const Color white{1, 1, 1, 0.92f};
    canvas.Fill(Ring({kMid - 6, kMid + 6}, 28, 6), white);
    canvas.Fill(Union(Box(kMid - 7.5f, kMid - 16, kMid - 4.5f, kMid + 28),
                      Box(kMid - 28, kMid + 4.5f, kMid + 16, kMid + 7.5f)),
                white);
    canvas.Fill(Union(Box(kMid + 26, 26, kMid + 32, 50), Box(kMid + 17, 35, kMid + 41, 41)), white);
    return canvas.Make(path);
}

// The soldier's stance buttons beside the walking stick: an arrow up for jump, one down onto
// a bar for crouch, a figure lying flat for prone.
std::shared_ptr<Texture2D> TouchJump(const std::string& path) {
    Canvas canvas = IconDisc(Color(0.6f, 1, 0.6f, 0.8f));
    const Color white{1, 1, 1, 0.92f};
    canvas.Fill(Union(Polygon({{kMid, 26}, {kMid + 28, 58}, {kMid - 28, 58}}),
                      Box(kMid - 9, 56, kMid + 9, 100)),
                white);
    return canvas.Make(path);
}

std::shared_ptr<Texture2D> TouchCrouch(const std::string& path) {
    Canvas canvas = IconDisc(Color(1, 0.8f, 0.35f, 0.8f));
    const Color white{1, 1, 1, 0.92f};
    canvas.Fill(Union(Polygon({{kMid, 84}, {kMid + 26, 56}, {kMid - 26, 56}}),
                      Box(kMid - 8, 26, kMid + 8, 58)),
                white);
    canvas.Fill(RoundBox(30, 92, 98, 101, 3), white);
    return canvas.Make(path);
}

std::shared_ptr<Texture2D> TouchProne(const std::string& path) {
    Canvas canvas = IconDisc(Color(0.55f, 0.8f, 1, 0.8f));
    const Color white{1, 1, 1, 0.92f};
    canvas.Fill(Union(Circle({34, 70}, 10), RoundBox(46, 64, 100, 78, 5)), white);
    canvas.Fill(RoundBox(26, 88, 102, 95, 3), white);
    return canvas.Make(path);
}

// ---- menu pictures ---------------------------------------------------------------------------

const Color kOrangeTop{0.99f, 0.7f, 0.24f, 1};
const Color kOrangeBottom{0.84f, 0.42f, 0.07f, 1};

// Menu buttons, 256 x 72, stretched over buttons of about that shape: orange for the way
// forward, dark glass with a light rim for the rest.
std::shared_ptr<Texture2D> MenuButton(const std::string& path) {
    Canvas canvas(256, 72);
    FramedPlate(canvas, 256, 72, 14, Color(0.03f, 0.03f, 0.03f, 0.85f), kOrangeTop, kOrangeBottom);
    canvas.Fill(RoundBox(8, 5, 248, 26, 9), Color(1, 1, 1, 0.2f));
    return canvas.Make(path);
}

std::shared_ptr<Texture2D> MenuButtonDark(const std::string& path) {
    Canvas canvas(256, 72);
    FramedPlate(canvas, 256, 72, 14, Color(0.75f, 0.82f, 0.9f, 0.55f), {0.14f, 0.18f, 0.23f, 0.92f},
                {0.06f, 0.08f, 0.11f, 0.94f});
    canvas.Fill(RoundBox(8, 5, 248, 22, 8), Color(1, 1, 1, 0.07f));
    return canvas.Make(path);
}

// The mission choice cards, 340 x 300: a dark card with a scope ring in its upper half.
std::shared_ptr<Texture2D> MissionCard(const std::string& path) {
    Canvas canvas(340, 300);
    FramedPlate(canvas, 340, 300, 18, Color(0.75f, 0.82f, 0.9f, 0.5f), {0.12f, 0.16f, 0.21f, 0.97f},
                {0.04f, 0.05f, 0.07f, 0.98f});
    const Point c{170, 86};
    const Color ring{0.98f, 0.66f, 0.2f, 1};
    canvas.Fill(Ring(c, 54, 5), ring);
    canvas.Fill(Union(Union(Box(c.x - 74, c.y - 1.5f, c.x - 24, c.y + 1.5f),
                            Box(c.x + 24, c.y - 1.5f, c.x + 74, c.y + 1.5f)),
                      Union(Box(c.x - 1.5f, c.y - 74, c.x + 1.5f, c.y - 24),
                            Box(c.x - 1.5f, c.y + 24, c.x + 1.5f, c.y + 74))),
                ring);
    canvas.Fill(Circle(c, 5), ring);
    canvas.Fill(Box(30, 166, 310, 168), Color(1, 1, 1, 0.12f));
    return canvas.Make(path);
}

// Level buttons, 128 px: a target on a tile; the timed levels' tile carries a clock face.
Canvas LevelTile(Color top, Color bottom) {
    Canvas canvas(128, 128);
    FramedPlate(canvas, 128, 128, 20, Color(0.02f, 0.02f, 0.02f, 0.9f), top, bottom, 3);
    canvas.Fill(RoundBox(8, 6, 120, 40, 12), Color(1, 1, 1, 0.16f));
    return canvas;
}

std::shared_ptr<Texture2D> LevelTarget(const std::string& path) {
    Canvas canvas = LevelTile(kOrangeTop, kOrangeBottom);
    const Point c{64, 64};
    canvas.Fill(Ring(c, 38, 7), kInk);
    canvas.Fill(Ring(c, 20, 6), kInk);
    canvas.Fill(Circle(c, 6), Color(0.75f, 0.08f, 0.05f, 1));
    return canvas.Make(path);
}

std::shared_ptr<Texture2D> LevelTimed(const std::string& path) {
    Canvas canvas = LevelTile({0.42f, 0.75f, 0.95f, 1}, {0.12f, 0.38f, 0.7f, 1});
    const Point c{64, 66};
    canvas.Fill(Ring(c, 36, 7), kInk);
    canvas.Fill(Union(Segment(c, {64, 42}, 7), Segment(c, {82, 74}, 6)), kInk);
    canvas.Fill(RoundBox(56, 18, 72, 28, 3), kInk);
    return canvas.Make(path);
}

// A city at dusk seen from a rooftop: sky from night blue to a low orange glow, two rows of
// towers with lit windows, and (with `reticle`) a faint scope reticle on the right. 640 x 360
// (16:9), the menu's background and, darker, the splash.
Canvas DuskCity(float darkness, bool reticle) {
    constexpr int width = 640, height = 360;
    Canvas canvas(width, height);
    canvas.Fill(Box(0, 0, width, height),
                Vertical({0.05f, 0.07f, 0.14f, 1}, {0.72f, 0.36f, 0.16f, 1}, 0, 290));
    canvas.Fill(Circle({180, 268}, 34), Color(1, 0.78f, 0.45f, 0.85f));
    canvas.Fill(Circle({180, 268}, 60), Color(1, 0.7f, 0.4f, 0.12f));
    // Towers: deterministic heights from a small hash of the column.
    const auto towerRow = [&](int seed, float base, float tall, Color color, float spread) {
        float x = -10;
        int index = 0;
        while (x < width) {
            const unsigned hash = (static_cast<unsigned>(index + seed) * 2654435761u) >> 16;
            const float towerWidth = 26 + static_cast<float>(hash % 38) * spread;
            const float top = base - tall * (0.35f + static_cast<float>((hash >> 6) % 64) / 100);
            canvas.Fill(Box(x, top, x + towerWidth, height), color);
            for (float wy = top + 8; wy < height - 6; wy += 14) {
                for (float wx = x + 5; wx < x + towerWidth - 6; wx += 10) {
                    const unsigned lit =
                        (static_cast<unsigned>(wx * 7 + wy * 13 + seed) * 2246822519u) >> 27;
                    if (lit < 5) {
                        canvas.Fill(Box(wx, wy, wx + 4, wy + 6), Color(1, 0.82f, 0.5f, 0.7f),
                                    {static_cast<int>(wx), static_cast<int>(wy),
                                     static_cast<int>(wx) + 5, static_cast<int>(wy) + 7});
                    }
                }
            }
            x += towerWidth + 4;
            ++index;
        }
    };
    towerRow(11, 300, 130, {0.1f, 0.09f, 0.13f, 1}, 1.2f);
    towerRow(37, 340, 110, {0.04f, 0.04f, 0.06f, 1}, 1.6f);
    if (reticle) {
        const Point c{500, 170};
        const Color faint{1, 1, 1, 0.12f};
        canvas.Fill(Ring(c, 120, 3), faint);
        canvas.Fill(Union(Box(c.x - 150, c.y - 1, c.x - 30, c.y + 1),
                          Box(c.x + 30, c.y - 1, c.x + 150, c.y + 1)),
                    faint);
        canvas.Fill(Union(Box(c.x - 1, c.y - 150, c.x + 1, c.y - 30),
                          Box(c.x - 1, c.y + 30, c.x + 1, c.y + 150)),
                    faint);
    }
    // Darker towards the edges, and over all by `darkness`.
    canvas.Fill(Box(0, 0, width, height), [=](float x, float y) {
        const float dx = (x - width * 0.5f) / (width * 0.5f),
                    dy = (y - height * 0.5f) / (height * 0.5f);
        const float edge = std::clamp((dx * dx + dy * dy - 0.35f) * 0.5f, 0.0f, 1.0f);
        return Color(0, 0, 0, std::clamp(edge + darkness, 0.0f, 0.9f));
    });
    return canvas;
}

// A soft round light, white fading to clear at the edge; tinted where it is drawn. 128 px.
std::shared_ptr<Texture2D> Glow(const std::string& path) {
    Canvas canvas(128, 128);
    canvas.Fill(Box(0, 0, 128, 128), [](float x, float y) {
        const float d = std::clamp(Length(x - 64, y - 64) / 64, 0.0f, 1.0f);
        return Color(1, 1, 1, (1 - d) * (1 - d));
    });
    return canvas.Make(path);
}

std::shared_ptr<Texture2D> MenuBackground(const std::string& path) {
    return DuskCity(0.18f, true).Make(path);
}

// The city through a rifle scope: dark outside the lens, a fine cross with thick posts.
std::shared_ptr<Texture2D> Splash(const std::string& path) {
    Canvas canvas = DuskCity(0.05f, false);
    constexpr Point c{320, 180};
    constexpr float lens = 150;
    canvas.Fill(Cut(Box(0, 0, 640, 360), Circle(c, lens)), Color(0.01f, 0.01f, 0.02f, 0.93f));
    canvas.Fill(Circle(c, lens), [=](float x, float y) {
        const float edge =
            std::clamp((Length(x - c.x, y - c.y) - lens * 0.75f) / (lens * 0.25f), 0.0f, 1.0f);
        return Color(0, 0, 0, edge * edge * 0.8f);
    });
    canvas.Fill(Ring(c, lens, 4), Color(0.1f, 0.1f, 0.11f, 1));
    const Color line{0, 0, 0, 0.85f};
    canvas.Fill(Union(Box(c.x - lens, c.y - 0.6f, c.x + lens, c.y + 0.6f),
                      Box(c.x - 0.6f, c.y - lens, c.x + 0.6f, c.y + lens)),
                line);
    canvas.Fill(Union(Union(Box(c.x - lens, c.y - 2.5f, c.x - 60, c.y + 2.5f),
                            Box(c.x + 60, c.y - 2.5f, c.x + lens, c.y + 2.5f)),
                      Box(c.x - 2.5f, c.y + 60, c.x + 2.5f, c.y + lens)),
                line);
    canvas.Fill(Circle(c, 2), Color(0.9f, 0.15f, 0.1f, 0.9f));
    return canvas.Make(path);
}

// ---- the town ---------------------------------------------------------------------------------
// Pictures for the level's boxes and strips. They are light and mostly grey so the renderer's
// colour tints them: one facade serves every house colour.

// A repeatable hash of a pixel to 0..1, for grain in asphalt, stone and grass.
float Grain(int x, int y, unsigned seed) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

Color Grey(float level) {
    return {level, level, level, 1};
}

// The wall of a house `floors` storeys high, 320 px across a 10 m face and 96 px a storey:
// a dark roof edge over a light cornice, rows of framed windows with sills, string courses
// between the storeys and, at the bottom, the door band with a double door between two shop
// windows on a dark plinth.
constexpr int kFacadeWidth = 320, kStorey = 96;
constexpr int kFacadeFloors = 4;  // the tallest house's storeys

void FacadeWindow(Canvas& canvas, float left, float top, float width, float height, bool lit) {
    const Area around{static_cast<int>(left) - 4, static_cast<int>(top) - 4,
                      static_cast<int>(left + width) + 5, static_cast<int>(top + height) + 9};
    canvas.Fill(Box(left - 3, top - 3, left + width + 3, top + height + 3), Grey(1), around);
    const Color glassTop = lit ? Color(0.95f, 0.85f, 0.55f, 1) : Color(0.32f, 0.38f, 0.46f, 1);
    const Color glassBottom = lit ? Color(0.8f, 0.62f, 0.32f, 1) : Color(0.12f, 0.14f, 0.18f, 1);
    canvas.Fill(Box(left, top, left + width, top + height),
                Vertical(glassTop, glassBottom, top, top + height), around);
    // The cross bars of the frame.
    canvas.Fill(
        Union(Box(left + width / 2 - 1.5f, top, left + width / 2 + 1.5f, top + height),
              Box(left, top + height * 0.38f - 1.5f, left + width, top + height * 0.38f + 1.5f)),
        Grey(0.92f), around);
    canvas.Fill(Box(left - 5, top + height + 3, left + width + 5, top + height + 8), Grey(0.62f),
                around);
}

std::shared_ptr<Texture2D> Facade(const std::string& path, int floors) {
    const int height = floors * kStorey;
    Canvas canvas(kFacadeWidth, height);
    canvas.Fill(Box(0, 0, kFacadeWidth, height), [](float x, float y) {
        return Grey(0.9f + 0.06f * Grain(static_cast<int>(x) / 2, static_cast<int>(y) / 2, 3));
    });
    const float doorTop = height - kStorey + 18.0f;
    for (int floor = 0; floor < floors - 1; ++floor) {
        const float top = floor * kStorey + 24.0f;
        for (int column = 0; column < 4; ++column) {
            const float left = 22.0f + column * 80.0f;
            const bool lit = Grain(column, floor, static_cast<unsigned>(floors)) < 0.2f;
            FacadeWindow(canvas, left, top, 36, 50, lit);
        }
        canvas.Fill(
            Box(0, (floor + 1) * kStorey - 4.0f, kFacadeWidth, (floor + 1) * kStorey - 1.0f),
            Grey(0.7f));
    }
    // The door band: shop windows either side of a double door, a plinth and an awning line.
    canvas.Fill(Box(0, doorTop - 8, kFacadeWidth, doorTop - 3), Grey(0.55f));
    for (const float left : {18.0f, 210.0f}) {
        FacadeWindow(canvas, left, doorTop + 10, 92, 46, false);
    }
    const float doorLeft = kFacadeWidth / 2.0f - 30;
    canvas.Fill(Box(doorLeft - 4, doorTop + 2, doorLeft + 64, height), Grey(0.95f));
    canvas.Fill(Box(doorLeft, doorTop + 6, doorLeft + 60, height),
                Vertical({0.42f, 0.3f, 0.2f, 1}, {0.26f, 0.18f, 0.12f, 1}, doorTop, height));
    canvas.Fill(Box(doorLeft + 29, doorTop + 6, doorLeft + 31, height), Grey(0.12f));
    canvas.Fill(Box(0, height - 8.0f, kFacadeWidth, height), Grey(0.45f));
    // The roof edge: a dark coping over a light cornice.
    canvas.Fill(Box(0, 0, kFacadeWidth, 9), Grey(0.3f));
    canvas.Fill(Box(0, 9, kFacadeWidth, 14), Grey(1));
    canvas.Fill(Box(0, 14, kFacadeWidth, 16), Grey(0.6f));
    return canvas.Make(path + std::to_string(floors) + "floors");
}

// The carriageway, 1024 px along an 80 m street and 64 px across its 6 m: grainy asphalt,
// solid edge lines and twelve dashes down the middle.
std::shared_ptr<Texture2D> Road(const std::string& path) {
    constexpr int width = 1024, height = 64;
    Canvas canvas(width, height);
    canvas.Fill(Box(0, 0, width, height), [](float x, float y) {
        const int column = static_cast<int>(x), row = static_cast<int>(y);
        return Grey(0.34f + 0.08f * Grain(column, row, 7) + 0.05f * Grain(column / 9, row / 5, 8));
    });
    const Color paint{0.93f, 0.92f, 0.86f, 1};
    canvas.Fill(Union(Box(0, 4, width, 6), Box(0, height - 6, width, height - 4)), paint);
    for (int dash = 0; dash < 12; ++dash) {
        const float left = dash * (width / 12.0f) + 20;
        canvas.Fill(Box(left, height / 2.0f - 1.2f, left + 42, height / 2.0f + 1.2f), paint,
                    {static_cast<int>(left) - 1, 0, static_cast<int>(left) + 44, height});
    }
    return canvas.Make(path);
}

// Paving along the street, 1024 x 64: stone slabs in three rows with dark joints, a kerb
// along both long edges.
std::shared_ptr<Texture2D> Pavement(const std::string& path) {
    constexpr int width = 1024, height = 64;
    Canvas canvas(width, height);
    canvas.Fill(Box(0, 0, width, height), [](float x, float y) {
        const int column = static_cast<int>(x), row = static_cast<int>(y);
        const int slabRow = row / 20;
        const int slab = (column + slabRow * 9) / 18;
        const bool joint = (column + slabRow * 9) % 18 == 0 || row % 20 == 0;
        const float tone = 0.84f + 0.1f * Grain(slab, slabRow, 5) + 0.04f * Grain(column, row, 6);
        return Grey(joint ? tone * 0.7f : tone);
    });
    canvas.Fill(Union(Box(0, 0, width, 3), Box(0, height - 3, width, height)), Grey(0.62f));
    return canvas.Make(path);
}

// The low cover walls, 192 x 160 over a 3 m by 2.5 m face: courses of stone blocks laid half
// a block over from the course below, under a darker coping.
std::shared_ptr<Texture2D> Stonework(const std::string& path) {
    constexpr int width = 192, height = 160, course = 16, block = 32, coping = 10;
    Canvas canvas(width, height);
    canvas.Fill(Box(0, 0, width, height), [](float x, float y) {
        const int column = static_cast<int>(x), row = static_cast<int>(y) - coping;
        const int layer = row / course;
        const int shifted = column + (layer % 2) * block / 2;
        const bool joint = row % course < 2 || shifted % block < 2;
        const float tone =
            0.8f + 0.14f * Grain(shifted / block, layer, 11) + 0.05f * Grain(column, row, 12);
        return Grey(joint ? 0.55f : tone);
    });
    canvas.Fill(Box(0, 0, width, coping), Grey(0.6f));
    return canvas.Make(path);
}

// Fields round the town, 256 px over 400 m: patches of lighter and darker grass and a few
// field strips, soft enough that the stretch hides the pixels.
std::shared_ptr<Texture2D> Field(const std::string& path) {
    constexpr int size = 256;
    Canvas canvas(size, size);
    const auto smooth = [](float x, float y, int cell, unsigned seed) {
        const float fx = x / cell, fy = y / cell;
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        const float tx = fx - ix, ty = fy - iy;
        const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
        const float top =
            Grain(ix, iy, seed) + (Grain(ix + 1, iy, seed) - Grain(ix, iy, seed)) * sx;
        const float bottom =
            Grain(ix, iy + 1, seed) + (Grain(ix + 1, iy + 1, seed) - Grain(ix, iy + 1, seed)) * sx;
        return top + (bottom - top) * sy;
    };
    canvas.Fill(Box(0, 0, size, size), [=](float x, float y) {
        const float patches = smooth(x, y, 32, 1) * 0.6f + smooth(x, y, 8, 2) * 0.3f +
                              Grain(static_cast<int>(x), static_cast<int>(y), 4) * 0.1f;
        const bool strip = static_cast<int>(x / 12 + smooth(x, y, 64, 9) * 3) % 5 == 0;
        const float level = 0.62f + 0.38f * patches - (strip ? 0.08f : 0);
        return Color(level, level * 0.98f, level * 0.9f, 1);
    });
    return canvas.Make(path);
}

}  // namespace

// The splash first: the first scene shows it.
std::vector<GeneratedMaker<Texture2D>> GeneratedTextures() {
    std::vector<GeneratedMaker<Texture2D>> makers{
        {"textures/splash", Splash},
        {"textures/crosshair", Crosshair},
        {"textures/scope", Scope},
        {"textures/padlock", Padlock},
        {"textures/rifle_barret", RifleBarret},
        {"textures/rifle_blast", RifleBlast},
        {"textures/ui_panel", UiPanel},
        {"textures/ui_button", UiButton},
        {"textures/banner", Banner},
        {"textures/touch_look", TouchLook},
        {"textures/touch_fire", TouchFire},
        {"textures/touch_pause", TouchPause},
        {"textures/touch_reload", TouchReload},
        {"textures/menu_button", MenuButton},
        {"textures/menu_button_dark", MenuButtonDark},
        {"textures/mission_card", MissionCard},
        {"textures/level_target", LevelTarget},
        {"textures/level_timed", LevelTimed},
        {"textures/glow", Glow},
        {"textures/menu_background", MenuBackground},
        {"textures/touch_knob", TouchKnob},
        {"textures/touch_zoom", TouchZoom},
        {"textures/road", Road},
        {"textures/pavement", Pavement},
        {"textures/field", Field},
        {"textures/stonework", Stonework},
        {"textures/touch_jump", TouchJump},
        {"textures/touch_crouch", TouchCrouch},
        {"textures/touch_prone", TouchProne},
    };
    for (int floors = 1; floors <= kFacadeFloors; ++floors) {
        makers.push_back({"textures/facade_" + std::to_string(floors) + "floors",
                          [floors](const std::string& path) { return Facade(path, floors); }});
    }
    return makers;
}

}  // namespace app
