#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace Construction::deform {

/// The fade and displacement settings of one ground piece (see Deformable).
struct Settings {
    bool restore = true;    ///< alpha may grow again at middle distance
    float orient = -1;      ///< sign on the mesh normals, already clamped to -1..1
    float magnifier = 1;    ///< full displacement in mesh units
    float effectRange = 1;  ///< distance scale of the fade
    float minDistance = 4;  ///< farther than this from every tool: untouched
    float fadeSpeed = 2;    ///< rate of the fade
    float viewDistance = 1; ///< scaled distance at which the fade turns round
};

/// One tool in the piece's local space.
struct Tool {
    platform::Vector3 position;
    float spacing = 0;
    bool active = false;
};

/// Which way vertices are displaced.
struct Direction {
    enum class Kind { MeshNormals, Fixed, AwayFromTool };
    Kind kind = Kind::MeshNormals;
    std::span<const platform::Vector3> normals; ///< for MeshNormals, one per vertex
    platform::Vector3 fixed;                    ///< for Fixed, in local space
};

/// The arrays of one pass: the base copy, and the mesh's current positions and colours,
/// rewritten in place for the vertices in range. All three have the same length.
struct Arrays {
    std::span<const platform::Vector3> base;
    std::span<platform::Vector3> positions;
    std::span<platform::Color> colors;
};

constexpr float kStartDistance = std::numeric_limits<float>::max();

/// The nearest active tool of a vertex: its index (or -1 when every active tool is farther
/// than minDistance) and its distance after spacing. Exactly minDistance counts; of equal
/// distances the earlier tool wins.
inline int NearestTool(const platform::Vector3& point, std::span<const Tool> tools,
                       float minDistance, float& minDist) {
    minDist = kStartDistance;
    int closest = -1;
    for (size_t j = 0; j < tools.size(); ++j) {
        const Tool& tool = tools[j];
        if (!tool.active) continue;
        const float distance = platform::Vector3::Distance(point, tool.position) - tool.spacing;
        if (distance <= minDistance && distance < minDist) {
            minDist = distance;
            closest = static_cast<int>(j);
        }
    }
    return closest;
}

/// NearestTool for the grid: tools whose squared distance is surely beyond reach (reach2, per
/// tool, with slack for rounding) are passed over without the root; the others are measured
/// exactly as NearestTool measures them, so the answer is the same.
inline int NearestToolFiltered(const platform::Vector3& point, std::span<const Tool> tools,
                               std::span<const float> reach2, float minDistance, float& minDist) {
    minDist = kStartDistance;
    int closest = -1;
    for (size_t j = 0; j < tools.size(); ++j) {
        const Tool& tool = tools[j];
        if (!tool.active || (point - tool.position).sqrMagnitude() > reach2[j]) continue;
        const float distance = platform::Vector3::Distance(point, tool.position) - tool.spacing;
        if (distance <= minDistance && distance < minDist) {
            minDist = distance;
            closest = static_cast<int>(j);
        }
    }
    return closest;
}

/// Fades vertex i by its distance and moves it from its base position.
inline void DeformVertex(size_t i, int closest, float minDist, const Settings& settings,
                         std::span<const Tool> tools, const Direction& direction,
                         const Arrays& arrays, float dt) {
    float& alpha = arrays.colors[i].a;
    const float remapDist = minDist / settings.effectRange;
    const float step = (settings.viewDistance - remapDist) * dt * settings.fadeSpeed;
    float faded = alpha - step;
    faded = faded < 0 ? 0.0f : (faded > 1 ? 1.0f : faded);
    if (!settings.restore && alpha < faded) faded = alpha;
    // A zero effect range at zero distance gives no number: the vertex keeps its amount.
    if (faded == faded) alpha = faded;
    const float amount = 1 - alpha;
    platform::Vector3 moved;
    switch (direction.kind) {
    case Direction::Kind::MeshNormals:
        moved =
            arrays.base[i] + direction.normals[i] * amount * settings.orient * settings.magnifier;
        break;
    case Direction::Kind::Fixed:
        moved = arrays.base[i] + direction.fixed * amount * settings.magnifier;
        break;
    case Direction::Kind::AwayFromTool: {
        const platform::Vector3 away =
            (arrays.base[i] - tools[static_cast<size_t>(closest)].position).normalized();
        moved = arrays.base[i] + away * amount * settings.magnifier;
        break;
    }
    }
    // The mesh and the physics hold finite positions only.
    if (std::isfinite(moved.x) && std::isfinite(moved.y) && std::isfinite(moved.z))
        arrays.positions[i] = moved;
}

/// One pass over every vertex against every tool, in vertex order: the plain form, kept as
/// the reference the grid must match exactly. True when any vertex was in range.
bool PlainPass(const Settings& settings, std::span<const Tool> tools, const Direction& direction,
               const Arrays& arrays, float dt);

/// The same pass, skipping whole cells of vertices that no active tool can reach. Vertices
/// are sorted into a grid over their positions once; each cell keeps the box of its
/// vertices' current positions, refreshed after a pass moved any of them, so the skip stays
/// exact as the ground moves. Nothing is allocated by a pass.
class Grid {
public:
    /// Sorts the vertices into cells of a few dozen each.
    void Build(std::span<const platform::Vector3> positions);
    bool built() const { return !cellStart_.empty(); }
    size_t vertexCount() const { return order_.size(); }

    /// Gives every vertex exactly what PlainPass gives it. True when any vertex was in range.
    bool Pass(const Settings& settings, std::span<const Tool> tools, const Direction& direction,
              const Arrays& arrays, float dt);

    /// The box around every current position (as Mesh::RecalculateBounds computes it).
    platform::Bounds bounds() const;

private:
    bool MayReach(const platform::Vector3& low, const platform::Vector3& high,
                  std::span<const Tool> tools) const;
    void RefreshBlock(size_t block);
    /// Per active tool the squared reach with slack, and the box around all reaches.
    void PrepareReach(const Settings& settings, std::span<const Tool> tools);
    void RefreshCell(size_t cell, std::span<const platform::Vector3> positions);

    std::vector<uint32_t> cellStart_; ///< cell c holds order_[cellStart_[c] .. cellStart_[c+1])
    std::vector<uint32_t> order_;
    std::vector<platform::Vector3> cellLow_, cellHigh_;
    /// Cells are gathered in blocks of kBlockSide × kBlockSide, each with the box of its cells,
    /// so a pass looks at most cells only through their block.
    int cellsA_ = 0, cellsB_ = 0, blocksA_ = 0, blocksB_ = 0;
    std::vector<platform::Vector3> blockLow_, blockHigh_;
    std::vector<uint8_t> blockFilled_;
    std::vector<float> reach2_; ///< per tool; kept between passes so a pass allocates nothing
    platform::Vector3 reachLow_, reachHigh_;
    bool anyReach_ = false;
};

} // namespace Construction::deform
