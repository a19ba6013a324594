/*
 * Stores a square grid of heights, kept as 0..1, and a square grid of layer weights, and records
 * which chunks of the terrain each write touched. The setters check the input, clip it to the map,
 * store it, then raise the serial of the matching ChangeLog and mark the chunks. Each reader keeps
 * its own `seen` serial and passes it to a Collect call, which appends chunk numbers and moves the
 * serial up. Changing the height resolution erases the heights, renumbers the chunks and restarts
 * both logs. In the grid calls, y means the row, which runs along world z.
 */
#include "platform/mesh/TerrainData.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"

#include <algorithm>
#include <cmath>

namespace platform {

GW_REFLECT(TerrainData) {}

namespace {
// Enough for many digs per frame; a consumer that misses more simply rebuilds everything.
constexpr size_t kMaxLoggedChanges = 8192;
} // namespace

// Starts with a small valid map, so the resolutions are never zero. Heights come first because
// they set the chunk count that the weight log is sized by.
TerrainData::TerrainData() {
    SetHeightmapResolution(33);
    SetAlphamapResolution(32, 1);
}

// Makes every chunk count as changed. The serial goes on rising, so a reader's old `seen` stays
// comparable. If it goes from 7 to 8, all chunks get 8 and `oldestKept` becomes 9; a reader at 7
// then takes the scan in `Collect` and receives every chunk.
void TerrainData::ChangeLog::Reset(int chunks) {
    ++serial;
    chunkSerial.assign(static_cast<size_t>(chunks), serial);
    entries.clear();
    oldestKept = serial + 1;
}

// The caller raises `serial` once per change before marking; without that, the chunk would look
// already marked.
void TerrainData::ChangeLog::Mark(int chunk) {
    if (chunkSerial[chunk] == serial) return; // already marked by this change
    chunkSerial[chunk] = serial;
    // A full log loses its older half in one go, 4096 of 8192 entries, so the costly erase at the
    // front is rare.
    if (entries.size() >= kMaxLoggedChanges) {
        size_t drop = entries.size() / 2;
        oldestKept = entries[drop].first;
        entries.erase(entries.begin(), entries.begin() + static_cast<long>(drop));
    }
    entries.emplace_back(serial, chunk);
}

// Adds to `chunks` without clearing it. The log itself is not altered, so several readers can
// follow it independently.
void TerrainData::ChangeLog::Collect(uint64_t& seen, std::vector<int>& chunks,
                                     int chunkCount) const {
    if (seen >= serial) return;
    size_t start = chunks.size();
    // A reader this far behind is served from the last serial of each chunk instead of the
    // entries. The scan visits every chunk but needs no check for duplicates.
    if (seen + 1 < oldestKept) {
        for (int i = 0; i < chunkCount; ++i)
            if (chunkSerial[i] > seen) chunks.push_back(i);
    } else {
        // A binary search works because entries are appended with a serial that never falls. With
        // entries (5, chunk 2), (6, chunk 3), (7, chunk 2) and `seen` = 5, it starts at serial 6
        // and yields chunks 3 and 2.
        auto first =
            std::lower_bound(entries.begin(), entries.end(), seen + 1,
                             [](const auto& entry, uint64_t s) { return entry.first < s; });
        // A chunk changed several times is reported once. The search begins at `start`, so numbers
        // the caller already had in the list play no part.
        for (auto it = first; it != entries.end(); ++it)
            if (std::find(chunks.begin() + static_cast<long>(start), chunks.end(), it->second) ==
                chunks.end())
                chunks.push_back(it->second);
    }
    seen = serial;
}

void TerrainData::Rechunk() {
    // Rounds the number of cells, `resolution_` - 1, up to whole chunks. kChunkCells + 1 samples
    // give one chunk, and one sample more gives two.
    chunksPerSide_ = std::max(1, (resolution_ - 2) / kChunkCells + 1);
    // The chunk numbers may mean other places now, so earlier marks are dropped. The weights are
    // laid over the same chunks, so their log restarts too.
    heightLog_.Reset(chunkCount());
    alphaLog_.Reset(chunkCount());
    ++structureVersion_;
}

void TerrainData::SetHeightmapResolution(int samples) {
    // Interpolation needs two samples per side, hence the lower limit. A refusal leaves the map as
    // it was.
    if (samples < 2 || samples > 8193) {
        Log::Warning("TerrainData " + name + ": heightmap resolution " + std::to_string(samples) +
                     " refused (2..8193)");
        return;
    }
    resolution_ = samples;
    heights_.assign(static_cast<size_t>(samples) * static_cast<size_t>(samples), 0.0f);
    Rechunk();
}

void TerrainData::SetSize(const Vector3& size) {
    // Written as a negated test so that NaN is refused as well, since any comparison with NaN is
    // false.
    if (!(size.x > 0 && size.y > 0 && size.z > 0) || !std::isfinite(size.x) ||
        !std::isfinite(size.y) || !std::isfinite(size.z)) {
        Log::Warning("TerrainData " + name + ": size must be positive and finite; refused");
        return;
    }
    // Heights are stored as fractions, so they need no rewriting. No chunk is marked; readers
    // learn of the new size from `structureVersion_`.
    size_ = size;
    ++structureVersion_;
}

// Discards all painted weights. The chunk layout depends on the height resolution alone, so it
// stays.
void TerrainData::SetAlphamapResolution(int cells, int layers) {
    if (cells < 1 || cells > 8192 || layers < 1 || layers > 32) {
        Log::Warning("TerrainData " + name + ": alphamap " + std::to_string(cells) + " cells, " +
                     std::to_string(layers) + " layers refused");
        return;
    }
    alphaResolution_ = cells;
    layers_ = layers;
    alpha_.assign(static_cast<size_t>(cells) * static_cast<size_t>(cells) *
                      static_cast<size_t>(layers),
                  0.0f);
    // The weights of one cell lie side by side, so stepping by `layers` reaches layer 0 of each
    // cell: with 3 layers, indices 0, 3, 6. Every cell starts fully on layer 0.
    for (size_t i = 0; i < alpha_.size(); i += static_cast<size_t>(layers))
        alpha_[i] = 1.0f;
    alphaLog_.Reset(chunkCount());
}

// Chunks are numbered row by row. x1 and z1 are included in the range and equal the next chunk's
// x0 and z0; the last chunk of a row or column may be shorter.
void TerrainData::ChunkSamples(int chunk, int& x0, int& z0, int& x1, int& z1) const {
    int cx = chunk % chunksPerSide_, cz = chunk / chunksPerSide_;
    x0 = cx * kChunkCells;
    z0 = cz * kChunkCells;
    x1 = std::min(x0 + kChunkCells, resolution_ - 1);
    z1 = std::min(z0 + kChunkCells, resolution_ - 1);
}

void TerrainData::MarkHeightSamples(int x0, int z0, int x1, int z1) {
    // One new serial for the whole rectangle, raised first because `Mark` compares against it.
    ++heightLog_.serial;
    // A sample on a chunk border belongs to both chunks (their meshes share the edge).
    auto first = [](int s) { return std::max(0, (s - 1) / kChunkCells); };
    // Sample kChunkCells gives first = 0 and last = 1, so both neighbours are marked. The limits
    // handle sample 0 and a final sample that would otherwise fall in a chunk past the end.
    auto last = [this](int s) { return std::min(chunksPerSide_ - 1, s / kChunkCells); };
    for (int cz = first(z0); cz <= last(z1); ++cz)
        for (int cx = first(x0); cx <= last(x1); ++cx)
            heightLog_.Mark(cz * chunksPerSide_ + cx);
}

void TerrainData::MarkAlphaCells(int x0, int z0, int x1, int z1) {
    ++alphaLog_.serial;
    auto chunkOf = [this](int cell) {
        // The weight grid has its own resolution, so cells map to chunks by proportion. With 512
        // cells and 4 chunks per side, cell 300 gives 1200 / 512 = 2.
        return std::min(chunksPerSide_ - 1, cell * chunksPerSide_ / alphaResolution_);
    };
    for (int cz = chunkOf(z0); cz <= chunkOf(z1); ++cz)
        for (int cx = chunkOf(x0); cx <= chunkOf(x1); ++cx)
            alphaLog_.Mark(cz * chunksPerSide_ + cx);
}

// Heights and weights count their serials separately, so a reader needs one `seen` value for each.
void TerrainData::CollectChangedHeightChunks(uint64_t& seen, std::vector<int>& chunks) const {
    heightLog_.Collect(seen, chunks, chunkCount());
}

void TerrainData::CollectChangedAlphaChunks(uint64_t& seen, std::vector<int>& chunks) const {
    alphaLog_.Collect(seen, chunks, chunkCount());
}

float TerrainData::GetHeightNormalized(int x, int y) const {
    // Coordinates off the map read the nearest edge sample, so callers may ask for neighbours
    // without testing for the border.
    x = std::clamp(x, 0, resolution_ - 1);
    y = std::clamp(y, 0, resolution_ - 1);
    return heights_[static_cast<size_t>(y) * static_cast<size_t>(resolution_) +
                    static_cast<size_t>(x)];
}

HeightRect TerrainData::GetHeights(int xBase, int yBase, int width, int height) const {
    if (width < 0 || height < 0) {
        Log::Warning("TerrainData " + name + ": GetHeights with a negative size");
        return {};
    }
    if (xBase < 0 || yBase < 0 || xBase + width > resolution_ || yBase + height > resolution_)
        Log::Warning("TerrainData " + name + ": heights rectangle (" + std::to_string(xBase) +
                     ", " + std::to_string(yBase) + ", " + std::to_string(width) + " x " +
                     std::to_string(height) + ") reaches outside the map; clipped");
    // The result keeps the requested size even past the edge; entries outside repeat the nearest
    // edge sample. It is indexed by row, then column.
    HeightRect rows(static_cast<size_t>(height), std::vector<float>(static_cast<size_t>(width)));
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c)
            rows[r][c] = GetHeightNormalized(xBase + c, yBase + r);
    return rows;
}

void TerrainData::SetHeights(int xBase, int yBase, const HeightRect& heights) {
    if (heights.empty()) return;
    size_t width = heights[0].size();
    for (const auto& row : heights)
        if (row.size() != width) {
            Log::Warning("TerrainData " + name + ": SetHeights rows differ in length; refused");
            return;
        }
    // Packs the rows one after another, the layout the pointer overload reads. A width of 0 ends
    // there without effect.
    std::vector<float> flat;
    flat.reserve(width * heights.size());
    for (const auto& row : heights)
        flat.insert(flat.end(), row.begin(), row.end());
    SetHeights(xBase, yBase, static_cast<int>(width), static_cast<int>(heights.size()),
               flat.data());
}

void TerrainData::SetHeights(int xBase, int yBase, int width, int height, const float* values) {
    if (width <= 0 || height <= 0) return;
    // Checks every value, even those that will be clipped, before the first write, so a refusal
    // leaves the map untouched and unmarked.
    for (int i = 0; i < width * height; ++i)
        if (!std::isfinite(values[i])) {
            Log::Warning("TerrainData " + name + ": SetHeights with a non-finite height; refused");
            return;
        }
    // The part of the rectangle on the map, both ends included. With 33 samples, xBase = -2 and
    // width = 5 give x0 = 0 and x1 = 2, and the first value used is `source[2]`.
    int x0 = std::max(xBase, 0), z0 = std::max(yBase, 0);
    int x1 = std::min(xBase + width, resolution_) - 1,
        z1 = std::min(yBase + height, resolution_) - 1;
    if (x0 != xBase || z0 != yBase || x1 != xBase + width - 1 || z1 != yBase + height - 1)
        Log::Warning("TerrainData " + name + ": heights rectangle (" + std::to_string(xBase) +
                     ", " + std::to_string(yBase) + ", " + std::to_string(width) + " x " +
                     std::to_string(height) + ") reaches outside the map; clipped");
    // Nothing lies on the map, so no serial is spent.
    if (x0 > x1 || z0 > z1) return;
    for (int z = z0; z <= z1; ++z) {
        // Source rows are as long as the caller's unclipped rectangle, target rows as long as the
        // map.
        const float* source = values + static_cast<size_t>(z - yBase) * static_cast<size_t>(width);
        float* target = heights_.data() + static_cast<size_t>(z) * static_cast<size_t>(resolution_);
        for (int x = x0; x <= x1; ++x)
            target[x] = std::clamp(source[x - xBase], 0.0f, 1.0f);
    }
    MarkHeightSamples(x0, z0, x1, z1);
}

// Takes 0..1 across the map and returns metres above the terrain's base.
float TerrainData::GetInterpolatedHeight(float x, float y) const {
    float fx = std::clamp(x, 0.0f, 1.0f) * static_cast<float>(resolution_ - 1);
    float fz = std::clamp(y, 0.0f, 1.0f) * static_cast<float>(resolution_ - 1);
    // Stops one short of the last sample so that ix + 1 exists. With 33 samples, x = 1 gives fx =
    // 32, ix = 31 and tx = 1, which lands exactly on the last sample.
    int ix = std::min(static_cast<int>(fx), resolution_ - 2);
    int iz = std::min(static_cast<int>(fz), resolution_ - 2);
    float tx = fx - static_cast<float>(ix), tz = fz - static_cast<float>(iz);
    float h00 = GetHeightNormalized(ix, iz), h10 = GetHeightNormalized(ix + 1, iz);
    float h01 = GetHeightNormalized(ix, iz + 1), h11 = GetHeightNormalized(ix + 1, iz + 1);
    // Blends along x on the two rows, then between the rows along z.
    float low = h00 + (h10 - h00) * tx, high = h01 + (h11 - h01) * tx;
    return (low + (high - low) * tz) * size_.y;
}

Vector3 TerrainData::GetInterpolatedNormal(float x, float y) const {
    float stepX = 1.0f / static_cast<float>(resolution_ - 1);
    // Height difference between points one sample to either side, divided by their distance in
    // metres. 33 samples over 320 m give a step of 1/32 and a distance of 20 m.
    float dx = (GetInterpolatedHeight(x + stepX, y) - GetInterpolatedHeight(x - stepX, y)) /
               (2 * stepX * size_.x);
    float dz = (GetInterpolatedHeight(x, y + stepX) - GetInterpolatedHeight(x, y - stepX)) /
               (2 * stepX * size_.z);
    return Vector3(-dx, 1, -dz).normalized();
}

AlphaRect TerrainData::GetAlphamaps(int xBase, int yBase, int width, int height) const {
    if (width < 0 || height < 0) {
        Log::Warning("TerrainData " + name + ": GetAlphamaps with a negative size");
        return {};
    }
    if (xBase < 0 || yBase < 0 || xBase + width > alphaResolution_ ||
        yBase + height > alphaResolution_)
        Log::Warning("TerrainData " + name + ": alphamap rectangle (" + std::to_string(xBase) +
                     ", " + std::to_string(yBase) + ", " + std::to_string(width) + " x " +
                     std::to_string(height) + ") reaches outside the map; clipped");
    // Indexed by row, column, layer. As with `GetHeights`, the requested size is kept and cells
    // outside repeat the nearest edge cell.
    AlphaRect cells(static_cast<size_t>(height),
                    std::vector<std::vector<float>>(static_cast<size_t>(width)));
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            size_t x = static_cast<size_t>(std::clamp(xBase + c, 0, alphaResolution_ - 1));
            size_t z = static_cast<size_t>(std::clamp(yBase + r, 0, alphaResolution_ - 1));
            const float* cell =
                alpha_.data() + (z * static_cast<size_t>(alphaResolution_) + x) * layers_;
            cells[r][c].assign(cell, cell + layers_);
        }
    return cells;
}

void TerrainData::SetAlphamaps(int xBase, int yBase, const AlphaRect& weights) {
    if (weights.empty() || weights[0].empty()) return;
    int height = static_cast<int>(weights.size());
    int width = static_cast<int>(weights[0].size());
    // The whole input is checked before anything is written, so a refused call changes nothing.
    // Weights are stored as given, neither clamped nor scaled to add up to 1.
    for (const auto& row : weights) {
        if (static_cast<int>(row.size()) != width) {
            Log::Warning("TerrainData " + name + ": SetAlphamaps rows differ in length; refused");
            return;
        }
        for (const auto& cell : row) {
            if (static_cast<int>(cell.size()) != layers_) {
                Log::Warning("TerrainData " + name + ": SetAlphamaps needs " +
                             std::to_string(layers_) + " layers per cell; refused");
                return;
            }
            for (float w : cell)
                if (!std::isfinite(w)) {
                    Log::Warning("TerrainData " + name +
                                 ": SetAlphamaps with a non-finite weight; refused");
                    return;
                }
        }
    }
    int x0 = std::max(xBase, 0), z0 = std::max(yBase, 0);
    int x1 = std::min(xBase + width, alphaResolution_) - 1;
    int z1 = std::min(yBase + height, alphaResolution_) - 1;
    if (x0 != xBase || z0 != yBase || x1 != xBase + width - 1 || z1 != yBase + height - 1)
        Log::Warning("TerrainData " + name + ": alphamap rectangle (" + std::to_string(xBase) +
                     ", " + std::to_string(yBase) + ", " + std::to_string(width) + " x " +
                     std::to_string(height) + ") reaches outside the map; clipped");
    if (x0 > x1 || z0 > z1) return;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x) {
            // Start of the cell's run of weights. With 512 cells and 4 layers, x = 3, z = 1 gives
            // (512 + 3) * 4 = 2060.
            float* cell = alpha_.data() + (static_cast<size_t>(z) * alphaResolution_ + x) * layers_;
            const auto& source = weights[z - yBase][x - xBase];
            std::copy(source.begin(), source.end(), cell);
        }
    MarkAlphaCells(x0, z0, x1, z1);
}

} // namespace platform
