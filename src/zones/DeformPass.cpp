#include "zones/DeformPass.h"

#include <algorithm>
#include <cmath>

namespace Construction::deform {

using platform::Vector3;

bool PlainPass(const Settings& settings, std::span<const Tool> tools, const Direction& direction,
               const Arrays& arrays, float dt) {
    bool modified = false;
    for (size_t i = 0; i < arrays.positions.size(); ++i) {
        float minDist = 0;
        const int closest = NearestTool(arrays.positions[i], tools, settings.minDistance, minDist);
        if (closest < 0) continue;
        modified = true;
        DeformVertex(i, closest, minDist, settings, tools, direction, arrays, dt);
    }
    return modified;
}

namespace {

constexpr size_t kVerticesPerCell = 48;
constexpr int kMaxCellsPerAxis = 512;

float Axis(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float MaxAbs(const Vector3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

} // namespace

void Grid::Build(std::span<const Vector3> positions) {
    const size_t count = positions.size();
    Vector3 low(kStartDistance, kStartDistance, kStartDistance), high = -low;
    for (const Vector3& p : positions)
        if (Finite(p)) {
            low = Vector3::Min(low, p);
            high = Vector3::Max(high, p);
        }
    if (!(low.x <= high.x)) low = high = Vector3();
    // Cells over the two widest axes: ground pieces are sheets, and a sheet's thin axis
    // would only split cells that are already small.
    const Vector3 extent = high - low;
    int axes[3] = {0, 1, 2};
    std::sort(axes, axes + 3, [&](int a, int b) { return Axis(extent, a) > Axis(extent, b); });
    const int axisA = axes[0], axisB = axes[1];
    const float extentA = Axis(extent, axisA), extentB = Axis(extent, axisB);
    const double wanted = std::max<double>(1.0, static_cast<double>(count) / kVerticesPerCell);
    int cellsA = 1, cellsB = 1;
    if (extentA > 0 && extentB > 0) {
        const double side = std::sqrt(static_cast<double>(extentA) * extentB / wanted);
        cellsA = static_cast<int>(std::ceil(extentA / side));
        cellsB = static_cast<int>(std::ceil(extentB / side));
    } else if (extentA > 0) {
        cellsA = static_cast<int>(std::ceil(wanted));
    }
    cellsA = std::clamp(cellsA, 1, kMaxCellsPerAxis);
    cellsB = std::clamp(cellsB, 1, kMaxCellsPerAxis);
    const float lowA = Axis(low, axisA), lowB = Axis(low, axisB);
    const float scaleA = extentA > 0 ? cellsA / extentA : 0;
    const float scaleB = extentB > 0 ? cellsB / extentB : 0;
    auto cellOf = [&](const Vector3& p) -> size_t {
        if (!Finite(p)) return 0;
        const int a = std::clamp(static_cast<int>((Axis(p, axisA) - lowA) * scaleA), 0, cellsA - 1);
        const int b = std::clamp(static_cast<int>((Axis(p, axisB) - lowB) * scaleB), 0, cellsB - 1);
        return static_cast<size_t>(a) + static_cast<size_t>(b) * static_cast<size_t>(cellsA);
    };

    const size_t cells = static_cast<size_t>(cellsA) * static_cast<size_t>(cellsB);
    cellStart_.assign(cells + 1, 0);
    for (const Vector3& p : positions)
        ++cellStart_[cellOf(p) + 1];
    for (size_t c = 0; c < cells; ++c)
        cellStart_[c + 1] += cellStart_[c];
    order_.resize(count);
    std::vector<uint32_t> next(cellStart_.begin(), cellStart_.end() - 1);
    for (size_t i = 0; i < count; ++i)
        order_[next[cellOf(positions[i])]++] = static_cast<uint32_t>(i);
    cellLow_.resize(cells);
    cellHigh_.resize(cells);
    for (size_t c = 0; c < cells; ++c)
        RefreshCell(c, positions);
}

void Grid::RefreshCell(size_t cell, std::span<const Vector3> positions) {
    const uint32_t begin = cellStart_[cell], end = cellStart_[cell + 1];
    if (begin == end) return;
    Vector3 low = positions[order_[begin]], high = low;
    for (uint32_t k = begin + 1; k < end; ++k) {
        const Vector3& p = positions[order_[k]];
        low = Vector3::Min(low, p);
        high = Vector3::Max(high, p);
    }
    cellLow_[cell] = low;
    cellHigh_[cell] = high;
}

// Whether some vertex in the cell's box may be within range of an active tool. The box's
// distance is a lower bound of every vertex's distance; the slack covers the rounding of the
// two ways of computing it, so a cell is skipped only when no vertex in it can count.
bool Grid::MayReach(size_t cell, const Settings& settings, std::span<const Tool> tools) const {
    const Vector3& low = cellLow_[cell];
    const Vector3& high = cellHigh_[cell];
    const float boxSize = std::max(MaxAbs(low), MaxAbs(high));
    for (const Tool& tool : tools) {
        if (!tool.active) continue;
        const Vector3 nearest = Vector3::Min(Vector3::Max(tool.position, low), high);
        const float boxDistance = Vector3::Distance(nearest, tool.position) - tool.spacing;
        const float slack = 1e-4f * (1 + std::fabs(settings.minDistance) + std::fabs(tool.spacing) +
                                     boxSize + MaxAbs(tool.position));
        // Not "greater than": a distance that is not a number must not skip the cell.
        if (!(boxDistance > settings.minDistance + slack)) return true;
    }
    return false;
}

bool Grid::Pass(const Settings& settings, std::span<const Tool> tools, const Direction& direction,
                const Arrays& arrays, float dt) {
    if (arrays.positions.size() != order_.size()) return false;
    bool modified = false;
    const size_t cells = cellLow_.size();
    for (size_t c = 0; c < cells; ++c) {
        const uint32_t begin = cellStart_[c], end = cellStart_[c + 1];
        if (begin == end || !MayReach(c, settings, tools)) continue;
        bool touched = false;
        for (uint32_t k = begin; k < end; ++k) {
            const size_t i = order_[k];
            float minDist = 0;
            const int closest =
                NearestTool(arrays.positions[i], tools, settings.minDistance, minDist);
            if (closest < 0) continue;
            touched = true;
            DeformVertex(i, closest, minDist, settings, tools, direction, arrays, dt);
        }
        if (touched) {
            RefreshCell(c, arrays.positions);
            modified = true;
        }
    }
    return modified;
}

platform::Bounds Grid::bounds() const {
    platform::Bounds box;
    bool any = false;
    Vector3 low, high;
    for (size_t c = 0; c < cellLow_.size(); ++c) {
        if (cellStart_[c] == cellStart_[c + 1]) continue;
        low = any ? Vector3::Min(low, cellLow_[c]) : cellLow_[c];
        high = any ? Vector3::Max(high, cellHigh_[c]) : cellHigh_[c];
        any = true;
    }
    if (any) box.SetMinMax(low, high);
    return box;
}

} // namespace Construction::deform
