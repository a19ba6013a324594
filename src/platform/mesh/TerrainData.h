#pragma once

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

/// Heights as [row][column] (row = z, column = x), normalised 0..1 of the terrain height.
using HeightRect = std::vector<std::vector<float>>;
/// Layer weights as [row][column][layer].
using AlphaRect = std::vector<std::vector<std::vector<float>>>;

/// A heightmap terrain's data: a square grid of heights normalised to 0..1 of size().y, and an
/// alphamap with one weight per texture layer per cell.
///
/// Change tracking for consumers (drawing, the heightfield collider): the terrain is cut into
/// chunks of kChunkCells × kChunkCells cells (kChunkCells + 1 samples a side, edge samples
/// shared with the neighbour). Every SetHeights / SetAlphamaps gives the touched chunks a new
/// serial number. A consumer keeps the serial it last saw (start with 0) and calls
/// CollectChangedHeightChunks / CollectChangedAlphaChunks, which hand back the chunks changed
/// since then and advance its serial; consumers never interfere with each other. When
/// `structureVersion()` changes (new resolution or size) every consumer rebuilds everything.
class TerrainData : public Object {
    GW_OBJECT(TerrainData, Object)
public:
    static constexpr int kChunkCells = 32;

    TerrainData();

    /// Samples per side (2^n + 1 is usual; at least 2). Resets every height to 0.
    void SetHeightmapResolution(int samples);
    int heightmapResolution() const { return resolution_; }
    int heightmapWidth() const { return resolution_; }
    int heightmapHeight() const { return resolution_; }

    /// World size: x width, y height range, z length (metres). Refused when not positive.
    void SetSize(const Vector3& size);
    Vector3 size() const { return size_; }

    /// Cells per side and number of layers; every cell gets the weights 1, 0, 0 ...
    void SetAlphamapResolution(int cells, int layers);
    int alphamapResolution() const { return alphaResolution_; }
    int alphamapWidth() const { return alphaResolution_; }
    int alphamapHeight() const { return alphaResolution_; }
    int alphamapLayers() const { return layers_; }

    /// The heights of a rectangle starting at column xBase, row yBase. Samples outside the
    /// map read as the nearest edge sample (a warning says the rectangle was clipped), so the
    /// result always has height rows of width entries.
    HeightRect GetHeights(int xBase, int yBase, int width, int height) const;
    /// Writes a rectangle of heights (each row the same length); values are clamped to 0..1,
    /// samples outside the map are skipped with a warning, and a rectangle holding a
    /// non-finite value is refused.
    void SetHeights(int xBase, int yBase, const HeightRect& heights);
    /// The same for a flat row-major block of width × height values.
    void SetHeights(int xBase, int yBase, int width, int height, const float* values);
    /// One sample in normalised units (clamped to the map).
    float GetHeightNormalized(int x, int y) const;
    /// One sample in metres above the terrain's base.
    float GetHeight(int x, int y) const { return GetHeightNormalized(x, y) * size_.y; }
    /// Bilinear height in metres at normalised coordinates (0..1 across x and z).
    float GetInterpolatedHeight(float x, float y) const;
    /// Surface normal at normalised coordinates.
    Vector3 GetInterpolatedNormal(float x, float y) const;

    /// Alphamap rectangle as [row][column][layer]; clipped like GetHeights.
    AlphaRect GetAlphamaps(int xBase, int yBase, int width, int height) const;
    /// Writes weights; cells outside the map are skipped (warning); the layer count of every
    /// cell must match alphamapLayers(), else the call is refused.
    void SetAlphamaps(int xBase, int yBase, const AlphaRect& weights);

    /// Row-major normalised heights, resolution × resolution. The address stays the same
    /// until the resolution changes (structureVersion), so a collider may read it in place.
    const float* heightsData() const { return heights_.data(); }
    const std::vector<float>& alphamapData() const { return alpha_; } ///< row, column, layer

    // Change tracking ------------------------------------------------------------------
    int chunksPerSide() const { return chunksPerSide_; }
    int chunkCount() const { return chunksPerSide_ * chunksPerSide_; }
    /// First and last sample (inclusive) of a chunk, in columns (x) and rows (z).
    void ChunkSamples(int chunk, int& x0, int& z0, int& x1, int& z1) const;
    uint64_t structureVersion() const { return structureVersion_; }
    uint64_t heightChunkVersion(int chunk) const { return heightLog_.chunkSerial[chunk]; }
    uint64_t alphaChunkVersion(int chunk) const { return alphaLog_.chunkSerial[chunk]; }
    /// Appends the chunks whose heights changed after `seen` to `chunks` (each once), and
    /// sets `seen` to the newest serial.
    void CollectChangedHeightChunks(uint64_t& seen, std::vector<int>& chunks) const;
    void CollectChangedAlphaChunks(uint64_t& seen, std::vector<int>& chunks) const;
    /// Serial of the newest heights change (0 before any).
    uint64_t heightSerial() const { return heightLog_.serial; }

    std::string name = "TerrainData";
    std::string GetName() const override { return name; }

private:
    struct ChangeLog {
        uint64_t serial = 0;
        std::vector<uint64_t> chunkSerial;
        /// (serial, chunk) of recent changes; older entries are dropped past a limit, and a
        /// consumer that fell behind the oldest kept entry is given every chunk.
        std::vector<std::pair<uint64_t, int>> entries;
        uint64_t oldestKept = 1;
        void Reset(int chunks);
        void Mark(int chunk);
        void Collect(uint64_t& seen, std::vector<int>& chunks, int chunkCount) const;
    };

    void Rechunk();
    void MarkHeightSamples(int x0, int z0, int x1, int z1);
    void MarkAlphaCells(int x0, int z0, int x1, int z1);

    int resolution_ = 0;
    Vector3 size_ = {1000, 600, 1000};
    int alphaResolution_ = 0;
    int layers_ = 0;
    std::vector<float> heights_;
    std::vector<float> alpha_;
    int chunksPerSide_ = 0;
    uint64_t structureVersion_ = 1;
    ChangeLog heightLog_;
    ChangeLog alphaLog_;
};

} // namespace platform
