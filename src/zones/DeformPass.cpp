/*
 * Deforms the vertices that lie within reach of a tool, either by measuring every vertex
 * (PlainPass) or through a grid that passes over distant groups (Grid). Build sorts vertex indices
 * into cells and groups the cells into blocks, each with a bounding box. Pass then tests blocks,
 * cells and finally vertices, and refreshes the boxes it has changed. Build must come first, and
 * again whenever positions change by other means than Pass, since the boxes would no longer
 * enclose their vertices.
 */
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

constexpr size_t kVerticesPerCell = 16;
constexpr int kBlockSide = 8;
constexpr int kMaxCellsPerAxis = 512;

float Axis(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float MaxAbs(const Vector3& v) {
    return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

} // namespace

// A counting sort: it counts the vertices of each cell, turns the counts into start offsets, then
// writes the indices in cell order. RefreshBlock reads the cell boxes and the stored grid sizes,
// so the blocks come last.
void Grid::Build(std::span<const Vector3> positions) {
    const size_t count = positions.size();
    Vector3 low(kStartDistance, kStartDistance, kStartDistance), high = -low;
    for (const Vector3& p : positions)
        if (Finite(p)) {
            low = Vector3::Min(low, p);
            high = Vector3::Max(high, p);
        }
    // If no vertex is finite, low is still above high, and a zero box takes their place.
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
        // The side of a square cell that gives the wanted number of cells. For 10000 vertices, 625
        // cells are wanted; on a sheet of 50 by 50 the side is 2, which makes 25 by 25 cells.
        const double side = std::sqrt(static_cast<double>(extentA) * extentB / wanted);
        cellsA = static_cast<int>(std::ceil(extentA / side));
        cellsB = static_cast<int>(std::ceil(extentB / side));
    } else if (extentA > 0) {
        cellsA = static_cast<int>(std::ceil(wanted));
    }
    cellsA = std::clamp(cellsA, 1, kMaxCellsPerAxis);
    cellsB = std::clamp(cellsB, 1, kMaxCellsPerAxis);
    const float lowA = Axis(low, axisA), lowB = Axis(low, axisB);
    // A flat axis gets scale 0, which avoids dividing by zero and puts every vertex in its first
    // row of cells.
    const float scaleA = extentA > 0 ? cellsA / extentA : 0;
    const float scaleB = extentB > 0 ? cellsB / extentB : 0;
    auto cellOf = [&](const Vector3& p) -> size_t {
        // Converting a value that is not finite to int is undefined, so such vertices go to cell
        // 0.
        if (!Finite(p)) return 0;
        // A vertex on the upper edge computes to cellsA, one past the end, and the clamp puts it
        // in the last cell.
        const int a = std::clamp(static_cast<int>((Axis(p, axisA) - lowA) * scaleA), 0, cellsA - 1);
        const int b = std::clamp(static_cast<int>((Axis(p, axisB) - lowB) * scaleB), 0, cellsB - 1);
        return static_cast<size_t>(a) + static_cast<size_t>(b) * static_cast<size_t>(cellsA);
    };

    const size_t cells = static_cast<size_t>(cellsA) * static_cast<size_t>(cellsB);
    // Counts are stored one place further on, so the running sum leaves the start of cell c at c
    // and its end at c + 1. Counts of 2, 0 and 3 become 0, 2, 2, 5.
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
    cellsA_ = cellsA;
    cellsB_ = cellsB;
    // Rounds up so that a partly filled block covers the remainder: 25 cells need (25 + 7) / 8 = 4
    // blocks.
    blocksA_ = (cellsA + kBlockSide - 1) / kBlockSide;
    blocksB_ = (cellsB + kBlockSide - 1) / kBlockSide;
    const size_t blocks = static_cast<size_t>(blocksA_) * static_cast<size_t>(blocksB_);
    blockLow_.resize(blocks);
    blockHigh_.resize(blocks);
    blockFilled_.assign(blocks, 0);
    for (size_t block = 0; block < blocks; ++block)
        RefreshBlock(block);
}

void Grid::RefreshBlock(size_t block) {
    // Turns the block number into its first cell. With 4 blocks per row, block 5 is column 1 of
    // row 1 and starts at cell 8, 8.
    const int firstA = static_cast<int>(block % static_cast<size_t>(blocksA_)) * kBlockSide;
    const int firstB = static_cast<int>(block / static_cast<size_t>(blocksA_)) * kBlockSide;
    bool any = false;
    for (int b = firstB; b < std::min(firstB + kBlockSide, cellsB_); ++b)
        for (int a = firstA; a < std::min(firstA + kBlockSide, cellsA_); ++a) {
            const size_t c = static_cast<size_t>(a) + static_cast<size_t>(b) * cellsA_;
            // RefreshCell leaves the box of an empty cell unset, so it must not enter the union.
            if (cellStart_[c] == cellStart_[c + 1]) continue;
            blockLow_[block] = any ? Vector3::Min(blockLow_[block], cellLow_[c]) : cellLow_[c];
            blockHigh_[block] = any ? Vector3::Max(blockHigh_[block], cellHigh_[c]) : cellHigh_[c];
            any = true;
        }
    blockFilled_[block] = any ? 1 : 0;
}

// Rebuilds the box from all the cell's vertices rather than only widening it, so it also shrinks
// when vertices move inwards.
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

// A tool reaches a vertex when their distance is at most minDistance + spacing. The reach
// gets a slack that covers the rounding of the different ways of measuring it (a box's
// distance, a squared distance, the root), so a cell or a tool is passed over only when no
// vertex can count: the result stays exactly the plain loop's.
void Grid::PrepareReach(const Settings& settings, std::span<const Tool> tools) {
    reach2_.resize(tools.size()); // as many tools as last time: no allocation
    anyReach_ = false;
    // The largest coordinate in the mesh enters the slack because float rounding errors grow with
    // the size of the numbers.
    float extent = 0;
    for (size_t block = 0; block < blockFilled_.size(); ++block)
        if (blockFilled_[block])
            extent = std::max({extent, MaxAbs(blockLow_[block]), MaxAbs(blockHigh_[block])});
    for (size_t j = 0; j < tools.size(); ++j) {
        const Tool& tool = tools[j];
        const float reach = settings.minDistance + tool.spacing;
        const float slack = 1e-4f * (1 + std::fabs(settings.minDistance) + std::fabs(tool.spacing) +
                                     extent + MaxAbs(tool.position));
        const float reachWithSlack = reach + slack;
        if (!tool.active) {
            // A real squared reach is never negative, so -1 marks a tool to pass over.
            reach2_[j] = -1;
            continue;
        }
        if (!(reachWithSlack >= 0)) {
            // Negative: no vertex can be that close. Not a number: measure every vertex.
            reach2_[j] = reachWithSlack < 0 ? -1 : std::numeric_limits<float>::infinity();
        } else {
            reach2_[j] = reachWithSlack * reachWithSlack;
        }
        if (reach2_[j] < 0) continue;
        const float r =
            std::isfinite(reach2_[j]) ? reachWithSlack : std::numeric_limits<float>::infinity();
        const Vector3 low = tool.position - Vector3(r, r, r);
        const Vector3 high = tool.position + Vector3(r, r, r);
        // The union of the boxes around all tools that can reach something. It is only meaningful
        // while anyReach_ is set, which Pass checks before using it.
        reachLow_ = anyReach_ ? Vector3::Min(reachLow_, low) : low;
        reachHigh_ = anyReach_ ? Vector3::Max(reachHigh_, high) : high;
        anyReach_ = true;
    }
}

// Whether some vertex in the box (of a cell or a block) may be within reach of an active
// tool: the box's distance is a lower bound of every vertex's distance.
bool Grid::MayReach(const Vector3& low, const Vector3& high, std::span<const Tool> tools) const {
    // A cheap first test against the union box, which spares the loop over the tools for most
    // distant groups.
    if (low.x > reachHigh_.x || low.y > reachHigh_.y || low.z > reachHigh_.z ||
        high.x < reachLow_.x || high.y < reachLow_.y || high.z < reachLow_.z)
        return false;
    for (size_t j = 0; j < tools.size(); ++j) {
        if (reach2_[j] < 0) continue;
        // Clamping the tool's position into the box gives the box's nearest point. For a box from
        // 0 to 2 and a tool at 5 on one axis that is 2, so the squared distance is 9; a tool
        // inside the box gets 0.
        const Vector3 nearest = Vector3::Min(Vector3::Max(tools[j].position, low), high);
        // Written as a negated comparison so that a distance that is not a number counts as within
        // reach and the vertices get measured.
        if (!((nearest - tools[j].position).sqrMagnitude() > reach2_[j])) return true;
    }
    return false;
}

bool Grid::Pass(const Settings& settings, std::span<const Tool> tools, const Direction& direction,
                const Arrays& arrays, float dt) {
    // The stored indices fit only the vertex count seen by Build, so with another count nothing is
    // deformed.
    if (arrays.positions.size() != order_.size()) return false;
    PrepareReach(settings, tools);
    if (!anyReach_) return false;
    bool modified = false;
    for (size_t block = 0; block < blockFilled_.size(); ++block) {
        if (!blockFilled_[block] || !MayReach(blockLow_[block], blockHigh_[block], tools)) continue;
        const int firstA = static_cast<int>(block % static_cast<size_t>(blocksA_)) * kBlockSide;
        const int firstB = static_cast<int>(block / static_cast<size_t>(blocksA_)) * kBlockSide;
        bool blockTouched = false;
        for (int b = firstB; b < std::min(firstB + kBlockSide, cellsB_); ++b)
            for (int a = firstA; a < std::min(firstA + kBlockSide, cellsA_); ++a) {
                const size_t c = static_cast<size_t>(a) + static_cast<size_t>(b) * cellsA_;
                const uint32_t begin = cellStart_[c], end = cellStart_[c + 1];
                if (begin == end || !MayReach(cellLow_[c], cellHigh_[c], tools)) continue;
                bool touched = false;
                for (uint32_t k = begin; k < end; ++k) {
                    const size_t i = order_[k];
                    float minDist = 0;
                    const int closest = NearestToolFiltered(arrays.positions[i], tools, reach2_,
                                                            settings.minDistance, minDist);
                    if (closest < 0) continue;
                    touched = true;
                    DeformVertex(i, closest, minDist, settings, tools, direction, arrays, dt);
                }
                if (touched) {
                    // A moved vertex stays listed in its old cell even if it has left that cell's
                    // area. The tests use only the boxes, so refreshing the box is enough to keep
                    // them right.
                    RefreshCell(c, arrays.positions);
                    blockTouched = true;
                }
            }
        if (blockTouched) {
            // Done once after all its cells, because the block's box is the union of the refreshed
            // cell boxes.
            RefreshBlock(block);
            modified = true;
        }
    }
    return modified;
}

// Merges the block boxes instead of visiting every vertex, and returns a default Bounds when no
// block holds a vertex.
platform::Bounds Grid::bounds() const {
    platform::Bounds box;
    bool any = false;
    Vector3 low, high;
    for (size_t block = 0; block < blockFilled_.size(); ++block) {
        if (!blockFilled_[block]) continue;
        low = any ? Vector3::Min(low, blockLow_[block]) : blockLow_[block];
        high = any ? Vector3::Max(high, blockHigh_[block]) : blockHigh_[block];
        any = true;
    }
    if (any) box.SetMinMax(low, high);
    return box;
}

} // namespace Construction::deform
