// Simple drawn pictures for the menus: shapes are filled by their signed distance, which
// gives smooth edges without a drawing library.
#include "MenuPictures.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "profile/ContractsConfig.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

namespace groundwork_app {
namespace {

// Channels run from 0 to 1, and the colour is not multiplied by its alpha. Blend counts on both.
struct Rgba {
    float r, g, b, a;
};

/// A picture being drawn: y grows downwards, as the file stores rows.
class Canvas {
public:
    // Zeroed pixels are fully transparent, so whatever no shape covers stays see-through. Each
    // pixel takes four bytes (red, green, blue, alpha), row after row from the top.
    Canvas(int width, int height) {
        image.width = width;
        image.height = height;
        image.pixels.assign(static_cast<size_t>(width) * height * 4, 0);
    }

    /// Blends colour over every pixel by the coverage of the shape whose signed distance (in
    /// pixels, negative inside) is given.
    void Fill(const Rgba& color, const std::function<float(float, float)>& distance) {
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                // The distance is measured at the pixel's centre, hence the added 0.5. A centre on
                // the outline gives half coverage, one 0.25 inside gives 0.75, and one half a
                // pixel or more outside gives none. This ramp of one pixel smooths the edge, so a
                // distance function has to answer in pixels; another scale would blur or harden
                // the outline.
                float coverage = std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
                if (coverage > 0) Blend(x, y, color, coverage);
            }
    }
    /// A vertical gradient from top to bottom colour inside a shape.
    void FillGradient(const Rgba& top, const Rgba& bottom,
                      const std::function<float(float, float)>& distance) {
        for (int y = 0; y < image.height; ++y) {
            // The gradient spans the height of the whole picture, not of the shape: with 200 rows,
            // row 0 has the top colour and row 199 the bottom one. The max keeps a picture of one
            // row from dividing by zero.
            float t = static_cast<float>(y) / std::max(1, image.height - 1);
            Rgba c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                   top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
            for (int x = 0; x < image.width; ++x) {
                float coverage = std::clamp(0.5f - distance(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
                if (coverage > 0) Blend(x, y, c, coverage);
            }
        }
    }

    platform::Bitmap image;

private:
    // Lays the colour over the pixel already there, with alpha stored apart from colour. The mixed
    // colour is therefore divided by the resulting alpha: on an empty pixel the source colour
    // survives unchanged and only the alpha is low, so soft edges get no dark fringe. White at
    // half coverage over opaque black gives alpha 1 and a grey of 128.
    void Blend(int x, int y, const Rgba& c, float coverage) {
        uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
        float srcA = c.a * coverage;
        float dstA = p[3] / 255.0f;
        float outA = srcA + dstA * (1 - srcA);
        auto mix = [&](float src, uint8_t dst) {
            // Nothing is visible at zero alpha, and the division below would fail.
            if (outA <= 0) return uint8_t(0);
            float value = (src * srcA + dst / 255.0f * dstA * (1 - srcA)) / outA;
            return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
        };
        p[0] = mix(c.r, p[0]);
        p[1] = mix(c.g, p[1]);
        p[2] = mix(c.b, p[2]);
        p[3] = static_cast<uint8_t>(std::lround(outA * 255));
    }
};

// Signed distances of the shapes used.
auto RoundRect(float x, float y, float w, float h, float radius) {
    // The rectangle is shrunk by the radius on each side, measured against, and grown back by
    // subtracting the radius, which rounds the corners. For a 10 by 10 square at the origin with
    // radius 2, the centre gives qx = qy = -3, so the result is -3 - 2 = -5, the true depth. The
    // radius must not exceed half the shorter side.
    return [=](float px, float py) {
        float cx = x + w / 2, cy = y + h / 2;
        float qx = std::abs(px - cx) - (w / 2 - radius);
        float qy = std::abs(py - cy) - (h / 2 - radius);
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}
auto Circle(float cx, float cy, float radius) {
    return [=](float px, float py) { return std::hypot(px - cx, py - cy) - radius; };
}
/// A bar of that thickness between two points, with round ends.
auto Segment(float ax, float ay, float bx, float by, float thickness) {
    return [=](float px, float py) {
        float dx = bx - ax, dy = by - ay;
        // The point is projected onto the bar's axis, and the clamp stops at the end points, which
        // makes the ends round. The two points must differ, or the division is by zero.
        float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(px - (ax + t * dx), py - (ay + t * dy)) - thickness / 2;
    };
}
/// A convex polygon, corners in clockwise order on screen (y down).
auto Polygon(std::vector<std::pair<float, float>> corners) {
    // The corners are captured by value because the returned function outlives the parameter.
    return [corners](float px, float py) {
        float worst = -1e9f;
        for (size_t i = 0; i < corners.size(); ++i) {
            auto [ax, ay] = corners[i];
            // The modulo joins the last corner back to the first. Neighbouring corners must not
            // coincide, since an edge of zero length has no direction to divide by.
            auto [bx, by] = corners[(i + 1) % corners.size()];
            float nx = by - ay, ny = ax - bx;
            float length = std::hypot(nx, ny);
            worst = std::max(worst, ((px - ax) * nx + (py - ay) * ny) / -length);
        }
        return worst;
    };
}

// Converts hue, saturation and value to red, green and blue. The hue is a fraction of a full turn
// and wraps, so callers may add offsets past 1, but it must not be negative. Hue 1.25 at full
// saturation and value becomes h = 1.5 and x = 0.5, which gives (0.5, 1, 0).
Rgba Hsv(float hue, float saturation, float value, float alpha = 1) {
    float h = std::fmod(hue, 1.0f) * 6;
    float c = value * saturation, x = c * (1 - std::abs(std::fmod(h, 2.0f) - 1)), m = value - c;
    float r = 0, g = 0, b = 0;
    if (h < 1)
        r = c, g = x;
    else if (h < 2)
        r = x, g = c;
    else if (h < 3)
        g = c, b = x;
    else if (h < 4)
        g = x, b = c;
    else if (h < 5)
        r = x, b = c;
    else
        r = c, b = x;
    return {r + m, g + m, b + m, alpha};
}

const Rgba kYellow{0.949f, 0.718f, 0.020f, 1};
const Rgba kDark{0.13f, 0.14f, 0.16f, 1};
const Rgba kTyre{0.09f, 0.09f, 0.10f, 1};
const Rgba kGlass{0.55f, 0.75f, 0.90f, 1};

// The feature that sets a silhouette apart. It selects both the running gear and the last shapes
// drawn in DrawCarPlaceholder, so a new entry needs a case there and a decision in IsTracked.
enum class Tool { Arm, DumpBody, Mast, Drum, Blade, Roller, Box, Drill };

Tool ToolOf(Construction::CarType type) {
    using Construction::CarType;
    switch (type) {
    case CarType::Excavator:
    case CarType::ExcavatorQuarry:
    case CarType::KruppDiggingMachine:
    case CarType::LoaderL550:
        return Tool::Arm;
    case CarType::Truck:
    case CarType::Kamaz:
    case CarType::Belaz:
        return Tool::DumpBody;
    case CarType::CraneTower:
    case CarType::CraneAuto:
    case CarType::CraneAutoWithSphere:
    case CarType::PileDriver:
    case CarType::SLJ900:
        return Tool::Mast;
    case CarType::ConcreteMixer:
    case CarType::ConcretePump:
        return Tool::Drum;
    case CarType::Bulldozer:
    case CarType::DozerBig:
        return Tool::Blade;
    case CarType::Roller:
    case CarType::AsphaltPower:
        return Tool::Roller;
    case CarType::DrillCar:
    case CarType::BoringMachine:
        return Tool::Drill;
    default:
        // Types without a case of their own still get a picture, with a plain box on the body.
        return Tool::Box;
    }
}

// The running gear follows the tool and not the vehicle type, so a type moved to another tool in
// ToolOf may also change between tracks and wheels.
bool IsTracked(Tool tool) {
    return tool == Tool::Arm || tool == Tool::Blade || tool == Tool::Drill;
}

} // namespace

// Positions are fractions of the picture's width and height, so the silhouette stretches with the
// size, while wheel radii use the height alone and stay round. Later fills cover earlier ones, so
// the order of the steps decides what lies in front.
platform::Bitmap DrawCarPlaceholder(Construction::CarType type, int width, int height) {
    Canvas canvas(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const Tool tool = ToolOf(type);
    // A shadow under the vehicle, then the running gear, the body, the cab and the tool.
    canvas.Fill({0, 0, 0, 0.25f}, RoundRect(w * 0.08f, h * 0.84f, w * 0.84f, h * 0.08f, h * 0.04f));
    const float groundY = h * 0.86f, wheelR = h * 0.11f;
    if (IsTracked(tool)) {
        canvas.Fill(kTyre,
                    RoundRect(w * 0.14f, groundY - wheelR * 2, w * 0.62f, wheelR * 2, wheelR));
        // Four rollers are spread evenly between the centres of the track's round ends. At 256 by
        // 160 they run from x = 53.4 to x = 177.0 in steps of about 41.2.
        for (int i = 0; i < 4; ++i)
            canvas.Fill({0.35f, 0.35f, 0.37f, 1},
                        Circle(w * 0.14f + wheelR + i * (w * 0.62f - 2 * wheelR) / 3,
                               groundY - wheelR, wheelR * 0.55f));
    } else {
        for (float x : {0.24f, 0.52f, 0.74f}) {
            canvas.Fill(kTyre, Circle(w * x, groundY - wheelR, wheelR));
            canvas.Fill({0.6f, 0.6f, 0.62f, 1}, Circle(w * x, groundY - wheelR, wheelR * 0.4f));
        }
    }
    // The body is 0.17 of the height tall but starts only 0.16 above the running gear, so the two
    // overlap slightly and no gap shows. At height 160 the body spans 76.8 to 104.0 and the wheels
    // begin at 102.4.
    const float bodyTop = groundY - wheelR * 2 - h * 0.16f;
    canvas.Fill(kYellow, RoundRect(w * 0.12f, bodyTop, w * 0.66f, h * 0.17f, h * 0.03f));
    // The cab sits at the front (right) of wheeled vehicles, on top of tracked ones.
    const float cabX = IsTracked(tool) ? w * 0.30f : w * 0.60f;
    // The cab reaches 0.02 of the height into the body, again to hide the seam.
    canvas.Fill(kYellow, RoundRect(cabX, bodyTop - h * 0.22f, w * 0.18f, h * 0.24f, h * 0.03f));
    canvas.Fill(kGlass,
                RoundRect(cabX + w * 0.025f, bodyTop - h * 0.19f, w * 0.13f, h * 0.11f, h * 0.02f));
    // The type's number shifts the hue, so types that share a tool differ in tint. Hsv wraps hues
    // above 1.
    const Rgba accent =
        Hsv(0.02f + static_cast<float>(static_cast<int>(type)) * 0.13f, 0.2f, 0.35f);
    switch (tool) {
    case Tool::Arm:
        // The two bars share an end point, and their round ends form the joint.
        canvas.Fill(kDark, Segment(w * 0.46f, bodyTop, w * 0.70f, h * 0.14f, h * 0.07f));
        canvas.Fill(kDark, Segment(w * 0.70f, h * 0.14f, w * 0.86f, h * 0.55f, h * 0.06f));
        canvas.Fill(accent, Polygon({{w * 0.80f, h * 0.52f},
                                     {w * 0.94f, h * 0.56f},
                                     {w * 0.90f, h * 0.72f},
                                     {w * 0.80f, h * 0.68f}}));
        break;
    case Tool::DumpBody:
        canvas.Fill(accent, Polygon({{w * 0.10f, bodyTop - h * 0.24f},
                                     {w * 0.56f, bodyTop - h * 0.24f},
                                     {w * 0.54f, bodyTop + h * 0.02f},
                                     {w * 0.14f, bodyTop + h * 0.02f}}));
        break;
    case Tool::Mast:
        canvas.Fill(kDark, Segment(w * 0.30f, bodyTop, w * 0.52f, h * 0.06f, h * 0.06f));
        canvas.Fill(kDark, Segment(w * 0.52f, h * 0.06f, w * 0.92f, h * 0.06f, h * 0.04f));
        // The rope hangs from the jib at 0.90 of the width and ends where the load, centred on the
        // same line, begins.
        canvas.Fill(kDark, Segment(w * 0.90f, h * 0.06f, w * 0.90f, h * 0.40f, h * 0.015f));
        canvas.Fill(accent, RoundRect(w * 0.87f, h * 0.40f, w * 0.06f, h * 0.07f, h * 0.01f));
        break;
    case Tool::Drum:
        canvas.Fill(accent, [=](float px, float py) {
            float dx = (px - w * 0.34f) / (w * 0.22f),
                  dy = (py - (bodyTop - h * 0.10f)) / (h * 0.15f);
            // An ellipse has no simple exact distance, so the normalised one is scaled by the
            // shorter half axis. That is right across the short axis and too small along the long
            // one: at 256 by 160 a point one pixel past the side gives 24 / 56.3 = 0.43, so the
            // edge is a little softer there.
            return (std::hypot(dx, dy) - 1) * std::min(w * 0.22f, h * 0.15f);
        });
        canvas.Fill(kDark, Segment(w * 0.18f, bodyTop - h * 0.18f, w * 0.50f, bodyTop - h * 0.02f,
                                   h * 0.02f));
        break;
    case Tool::Blade:
        canvas.Fill(kDark, Segment(w * 0.70f, bodyTop + h * 0.08f, w * 0.84f, bodyTop + h * 0.10f,
                                   h * 0.04f));
        canvas.Fill(accent,
                    RoundRect(w * 0.84f, bodyTop - h * 0.06f, w * 0.07f, h * 0.36f, h * 0.02f));
        break;
    case Tool::Roller:
        // The centre lies one radius above the ground line, so the drum rests on it.
        canvas.Fill(accent, Circle(w * 0.84f, groundY - h * 0.17f, h * 0.17f));
        canvas.Fill(kDark, Circle(w * 0.84f, groundY - h * 0.17f, h * 0.05f));
        break;
    case Tool::Drill:
        canvas.Fill(kDark,
                    RoundRect(w * 0.78f, h * 0.04f, w * 0.05f, groundY - h * 0.04f, w * 0.01f));
        canvas.Fill(accent, RoundRect(w * 0.76f, h * 0.30f, w * 0.09f, h * 0.10f, h * 0.02f));
        break;
    case Tool::Box:
        canvas.Fill(accent,
                    RoundRect(w * 0.12f, bodyTop - h * 0.22f, w * 0.44f, h * 0.24f, h * 0.03f));
        break;
    }
    return canvas.image;
}

namespace {

/// A picture of a building site for a contract or a mission: sky, ground and a few
/// buildings in the picture's own colours, with rounded corners.
platform::Bitmap DrawSite(int width, int height, unsigned seed) {
    Canvas canvas(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float radius = std::min(w, h) * 0.08f;
    auto frame = RoundRect(0, 0, w, h, radius);
    const float hue = 0.55f + (seed % 7) * 0.06f;
    canvas.FillGradient(Hsv(hue, 0.45f, 0.85f), Hsv(hue + 0.05f, 0.25f, 0.98f), frame);
    // The larger of two distances is the overlap of two shapes. Shapes wrapped this way are cut at
    // the frame, so nothing paints over the transparent corners.
    auto inside = [frame](auto shape) {
        return [frame, shape](float x, float y) { return std::max(frame(x, y), shape(x, y)); };
    };
    unsigned state = seed * 2654435761u + 12345u;
    auto next = [&state] {
        // Unsigned arithmetic wraps by definition, so the sequence is repeatable. The lowest bits
        // of such a generator repeat in short cycles, so bits 8 to 23 are used; the result runs
        // from 0 to 1 inclusive. Each call moves the state on, so an added or reordered call
        // changes what is drawn after it.
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) & 0xFFFF) / 65535.0f;
    };
    const float horizon = h * (0.62f + next() * 0.08f);
    for (int i = 0; i < 5; ++i) {
        float bw = w * (0.08f + next() * 0.12f), bh = h * (0.15f + next() * 0.35f);
        // The left edge is picked from the room that remains, which keeps the building within the
        // picture's width.
        float bx = next() * (w - bw);
        canvas.Fill(Hsv(hue + 0.5f, 0.08f, 0.45f + next() * 0.3f),
                    inside(RoundRect(bx, horizon - bh, bw, bh + 2, 3)));
    }
    // The ground reaches past the sides and the bottom, so its top edge alone shows. It is drawn
    // after the buildings and hides the 2 pixels by which they extend below the horizon.
    canvas.Fill(Hsv(0.08f, 0.45f, 0.45f + (seed % 3) * 0.08f),
                inside(RoundRect(-10, horizon, w + 20, h, 0)));
    // A crane or a dug pit, by the picture's number.
    if (seed % 2) {
        canvas.Fill(kYellow, inside(Segment(w * 0.72f, horizon, w * 0.72f, h * 0.16f, w * 0.02f)));
        canvas.Fill(kYellow,
                    inside(Segment(w * 0.50f, h * 0.16f, w * 0.95f, h * 0.16f, w * 0.015f)));
    } else {
        canvas.Fill({0.30f, 0.20f, 0.12f, 1}, inside([=](float x, float y) {
                        float dx = (x - w * 0.5f) / (w * 0.28f),
                              dy = (y - horizon - h * 0.14f) / (h * 0.10f);
                        return (std::hypot(dx, dy) - 1) * h * 0.1f;
                    }));
    }
    return canvas.image;
}

platform::Bitmap DrawPanel(int width, int height, float radius, const Rgba& color) {
    // The colour's own alpha is kept in the file: 0.86 is stored as 219.
    Canvas canvas(width, height);
    canvas.Fill(color,
                RoundRect(0, 0, static_cast<float>(width), static_cast<float>(height), radius));
    return canvas.image;
}

/// The map's vehicle marker: an arrow pointing along +x (the map screen turns it to the
/// vehicle's heading), white so that the image's colour tints it, with a dark rim that keeps it
/// readable over any part of the map.
platform::Bitmap DrawHeadingArrow(int size) {
    Canvas canvas(size, size);
    // The coordinates below are laid out for a picture of 96 pixels and scaled to the requested
    // size.
    const float s = static_cast<float>(size) / 96.0f;
    // A triangle with a notch cut into its back; the notch reaches past the back corners so
    // that the rim does not close the back.
    auto outline = Polygon({{84 * s, 48 * s}, {14 * s, 16 * s}, {14 * s, 80 * s}});
    auto notch = Polygon({{34 * s, 48 * s}, {-6 * s, -16 * s}, {-6 * s, 112 * s}});
    // Taking the larger of the outline and the negated notch cuts the notch out of the triangle.
    auto arrow = [=](float x, float y) { return std::max(outline(x, y), -notch(x, y)); };
    // Subtracting 4 from the distance grows the shape by that much, and the white arrow on top
    // leaves the growth visible as the rim. The polygon's distance keeps corners pointed, so the
    // rim's tip lands at about x = 93.6, still inside the 96 pixels.
    canvas.Fill(kDark, [=](float x, float y) { return arrow(x, y) - 4 * s; });
    canvas.Fill({1, 1, 1, 1}, arrow);
    return canvas.image;
}

// Returns true when the file is there afterwards, whether found or written; the counter tells the
// two apart. An existing file is left as it is, so a replaced picture survives and a deleted one
// is drawn again. The draw function runs only when needed, and before this returns, so callers may
// capture locals by reference.
bool WriteIfMissing(const std::string& contentRoot, const std::string& path,
                    const std::function<platform::Bitmap()>& draw, int& written) {
    std::string file = contentRoot + "/" + path;
    std::error_code ignored;
    // This overload reports through the error code instead of throwing; a failed lookup counts as
    // missing and leads on to the save.
    if (std::filesystem::exists(file, ignored)) return true;
    std::string error;
    if (!platform::ImageFile::SavePng(file, draw(), &error, true)) {
        platform::Log::Error("Cannot write " + path + ": " + error);
        return false;
    }
    platform::Log::Info("Drew " + path);
    ++written;
    return true;
}

} // namespace

// The first failure ends the run with -1. Files written before it stay, and the next run skips
// them.
int WriteMissingMenuPictures(const std::string& contentRoot) {
    std::string error;
    auto* contracts =
        platform::Resources::Load<Construction::ContractsConfig>("config/contracts.json", &error);
    if (!contracts) {
        platform::Log::Error("Cannot read the contracts: " + error);
        return -1;
    }
    int written = 0;
    unsigned seed = 1;
    for (const Construction::ContractConfig& contract : contracts->contracts) {
        // The contract's id is the seed, so reordering contracts does not change their pictures.
        // When several entries name the same file, the first one draws it.
        if (!contract.sprite.empty() &&
            !WriteIfMissing(
                contentRoot, contract.sprite,
                [&] { return DrawSite(480, 300, static_cast<unsigned>(contract.id)); }, written))
            return -1;
        if (Construction::MissionsConfig* missions = contract.missionsConfig.get())
            for (const Construction::MissionConfig& mission : missions->missions) {
                // The seed advances for each mission, even one without a picture or with an
                // existing file, so the result does not depend on which files are missing. It runs
                // on across contracts: inserting a mission shifts the seeds of those after it.
                ++seed;
                if (!mission.sprite.empty() &&
                    !WriteIfMissing(
                        contentRoot, mission.sprite, [&] { return DrawSite(320, 200, seed); },
                        written))
                    return -1;
            }
    }
    // The menu's rounded panels, each drawn at the size it is shown so that its corners keep
    // their shape.
    struct Panel {
        const char* path;
        int width, height;
        // In pixels, and at most half the shorter side, as RoundRect requires.
        float radius;
        Rgba color;
    } panels[] = {
        {"textures/ui/menu/card.png", 400, 380, 28, {0.12f, 0.13f, 0.15f, 0.86f}},
        {"textures/ui/menu/item.png", 330, 270, 24, {0.12f, 0.13f, 0.15f, 0.86f}},
        {"textures/ui/menu/panel.png", 1640, 820, 40, {0.08f, 0.09f, 0.11f, 1.0f}},
        {"textures/ui/menu/popup.png", 1300, 900, 40, {0.08f, 0.09f, 0.11f, 1.0f}},
        {"textures/ui/menu/button.png", 520, 140, 36, kYellow},
        {"textures/ui/menu/button_small.png", 240, 120, 30, {0.22f, 0.23f, 0.26f, 0.92f}},
        {"textures/ui/menu/button_wide.png", 520, 140, 36, {0.22f, 0.23f, 0.26f, 0.92f}},
        {"textures/ui/menu/lock.png", 400, 380, 28, {0.02f, 0.02f, 0.03f, 0.62f}},
    };
    for (const Panel& panel : panels)
        if (!WriteIfMissing(
                contentRoot, panel.path,
                [&] { return DrawPanel(panel.width, panel.height, panel.radius, panel.color); },
                written))
            return -1;
    if (!WriteIfMissing(
            contentRoot, "textures/ui/map/vehicle_marker.png", [] { return DrawHeadingArrow(96); },
            written))
        return -1;
    return written;
}

} // namespace groundwork_app
