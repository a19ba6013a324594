#include "platform/gl/TerrainDrawing.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/mesh/Terrain.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TerrainRenderer.h"

#include "platform/gl/internal/GlVertexLayout.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <thread>

namespace platform {

namespace {
constexpr int kFloatsPerVertex = gl::kMeshFloatsPerVertex;
constexpr int kBlockSide = TerrainData::kChunkCells + 1;
// A chunk's vertex block: the grid of samples (rows of the chunk's width), then one row of
// skirt vertices under each border, in the order of Edge.
constexpr int kGridVertices = kBlockSide * kBlockSide;
constexpr int kBlockVertices = kGridVertices + 4 * kBlockSide;
enum Edge { kSouth, kNorth, kWest, kEast }; // z = z0, z = z1, x = x0, x = x1

/// The samples a level keeps along `cells` cells: every stride-th one and the last, so that
/// every level reaches the chunk's border.
void LevelSamples(int cells, int stride, std::vector<int>& out) {
    out.clear();
    for (int i = 0; i < cells; i += stride)
        out.push_back(i);
    out.push_back(cells);
}

/// How far the heights along a border stray from what a level of `stride` draws there (its
/// straight segments between the samples it keeps).
float BorderError(const std::vector<float>& heights, int stride) {
    int cells = static_cast<int>(heights.size()) - 1;
    float error = 0;
    for (int a = 0; a < cells; a += stride) {
        int b = std::min(a + stride, cells);
        for (int i = a + 1; i < b; ++i) {
            float t = static_cast<float>(i - a) / static_cast<float>(b - a);
            float line = heights[a] + (heights[b] - heights[a]) * t;
            error = std::max(error, std::fabs(heights[i] - line));
        }
    }
    return error;
}

/// How far a level of `stride` strays from the grid of one chunk's vertex block (`block`,
/// rows of `width` vertices over `cellsX` x `cellsZ` cells): the largest height difference
/// and the largest difference of unit normals between a sample and the level's triangle
/// over it (each coarse cell split along the diagonal from (x1, z0) to (x0, z1), as drawn).
void LevelError(const std::vector<float>& block, int width, int cellsX, int cellsZ, int stride,
                std::vector<int>& columns, std::vector<int>& rows, float& heightError,
                float& normalError) {
    constexpr int k = gl::kMeshFloatsPerVertex;
    auto at = [&](int x, int z, int component) { return block[(z * width + x) * k + component]; };
    LevelSamples(cellsX, stride, columns);
    LevelSamples(cellsZ, stride, rows);
    heightError = normalError = 0;
    for (size_t r = 0; r + 1 < rows.size(); ++r)
        for (size_t c = 0; c + 1 < columns.size(); ++c) {
            int xa = columns[c], xb = columns[c + 1], za = rows[r], zb = rows[r + 1];
            for (int z = za; z <= zb; ++z)
                for (int x = xa; x <= xb; ++x) {
                    float u = static_cast<float>(x - xa) / static_cast<float>(xb - xa);
                    float v = static_cast<float>(z - za) / static_cast<float>(zb - za);
                    // Height (component 1) and normal (3..5) the level draws at this sample.
                    auto drawn = [&](int component) {
                        float f00 = at(xa, za, component), f10 = at(xb, za, component),
                              f01 = at(xa, zb, component), f11 = at(xb, zb, component);
                        return u + v <= 1 ? f00 + u * (f10 - f00) + v * (f01 - f00)
                                          : f11 + (1 - u) * (f01 - f11) + (1 - v) * (f10 - f11);
                    };
                    heightError = std::max(heightError, std::fabs(drawn(1) - at(x, z, 1)));
                    Vector3 normal = Vector3(drawn(3), drawn(4), drawn(5)).normalized();
                    Vector3 exact(at(x, z, 3), at(x, z, 4), at(x, z, 5));
                    normalError = std::max(normalError, (normal - exact).magnitude());
                }
        }
}

/// The distance from a point to a box (0 inside it).
float DistanceToBox(const Vector3& p, const Vector3& min, const Vector3& max) {
    float dx = std::max({min.x - p.x, 0.0f, p.x - max.x});
    float dy = std::max({min.y - p.y, 0.0f, p.y - max.y});
    float dz = std::max({min.z - p.z, 0.0f, p.z - max.z});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

/// Reads a matrix uniform of a program; false when the program has no such uniform.
bool ReadMatrixUniform(GLuint program, const char* name, Matrix4x4& out) {
    GLint location = glGetUniformLocation(program, name);
    if (location < 0) return false;
    glGetUniformfv(program, location, out.m);
    return true;
}

/// The six clip planes of a view (x, y and z between -w and w), each as a·p + d >= 0 inside.
void ViewPlanes(const Matrix4x4& viewProjection, Vector4 planes[6]) {
    Vector4 r0 = viewProjection.GetRow(0), r1 = viewProjection.GetRow(1),
            r2 = viewProjection.GetRow(2), r3 = viewProjection.GetRow(3);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
}

/// Whether a box lies wholly outside one of a view's planes.
bool BoxOutside(const Vector4 planes[6], const Vector3& min, const Vector3& max) {
    for (int i = 0; i < 6; ++i) {
        const Vector4& p = planes[i];
        // The box's corner furthest along the plane's normal.
        float x = p.x > 0 ? max.x : min.x, y = p.y > 0 ? max.y : min.y, z = p.z > 0 ? max.z : min.z;
        if (p.x * x + p.y * y + p.z * z + p.w < 0) return true;
    }
    return false;
}

bool IsOrthographic(const Matrix4x4& viewProjection) {
    Vector4 w = viewProjection.GetRow(3);
    return std::fabs(w.x) < 1e-6f && std::fabs(w.y) < 1e-6f && std::fabs(w.z) < 1e-6f;
}
} // namespace

int TerrainDrawing::LevelForDistance(float distance) {
    int level = 0;
    for (float limit = kFullDetailDistance; distance >= limit && level < kLevelCount - 1;
         limit *= 2)
        ++level;
    return level;
}

int TerrainDrawing::LevelForPixelSize(float metresPerPixel, float cellSize) {
    int level = 0;
    while (level < kLevelCount - 1 && kStrides[level + 1] * cellSize <= metresPerPixel)
        ++level;
    return level;
}

int TerrainDrawing::LayersUsed(const std::vector<uint8_t>& alphaPixels, int resolution, int x0,
                               int z0, int x1, int z1) {
    int used = 0;
    for (int z = std::max(z0 - 1, 0); z <= std::min(z1 + 1, resolution - 1); ++z)
        for (int x = std::max(x0 - 1, 0); x <= std::min(x1 + 1, resolution - 1); ++x) {
            const uint8_t* texel = &alphaPixels[(static_cast<size_t>(z) * resolution + x) * 4];
            int here = 0;
            for (int layer = 0; layer < 4; ++layer)
                if (texel[layer]) here |= 1 << layer;
            used |= here ? here : 1;
        }
    return used ? used : 1;
}

void TerrainDrawing::Collect() {
    for (auto& [key, gpu] : terrains_)
        gpu.seen = false;
    active_.clear();
    if (World* world = World::CurrentOrNull()) {
        // Looking for terrains among every component of a scene of thousands of objects
        // costs a good part of a millisecond a frame: the objects that hold one are kept, and
        // looked for again only when objects or components came or went (or one kept is
        // gone), and every so often in case one was swapped for another within a frame.
        size_t components = 0;
        for (const auto& object : world->objects())
            if (object) components += object->components().size();
        bool gone = std::any_of(candidates_.begin(), candidates_.end(),
                                [](const Ref<Terrain>& terrain) { return !terrain; });
        if (gone || ++sinceScan_ >= kRescanFrames || world != scannedWorld_ ||
            world->objects().size() != scannedObjects_ || components != scannedComponents_) {
            candidates_.clear();
            for (const auto& object : world->objects())
                if (object)
                    if (auto* terrain = object->GetComponent<Terrain>())
                        candidates_.emplace_back(terrain);
            scannedWorld_ = world;
            scannedObjects_ = world->objects().size();
            scannedComponents_ = components;
            sinceScan_ = 0;
        }
        for (const Ref<Terrain>& ref : candidates_) {
            Terrain* terrain = ref.get();
            if (terrain && terrain->gameObject()->activeInHierarchy() &&
                terrain->isActiveAndEnabled() && terrain->terrainData())
                active_.push_back(terrain);
        }
    } else {
        candidates_.clear();
        scannedWorld_ = nullptr;
    }
    for (Terrain* terrain : active_) {
        GpuTerrain& gpu = terrains_[terrain];
        gpu.seen = true;
        const TerrainData& data = *terrain->terrainData();
        if (!gpu.vao || gpu.terrain.get() != terrain || gpu.data != &data ||
            gpu.structureVersion != data.structureVersion()) {
            gpu.terrain = terrain;
            gpu.data = &data;
            Rebuild(gpu, data);
            continue;
        }
        changed_.clear();
        data.CollectChangedHeightChunks(gpu.heightSerial, changed_);
        // A sample's normal comes from its neighbours too, so a change just inside a chunk
        // also turns the normals on its neighbours' shared borders: those chunks are
        // uploaded again as well, or the lighting would show a seam along the border.
        if (!changed_.empty()) {
            int side = data.chunksPerSide();
            touched_.assign(data.chunkCount(), 0);
            for (int chunk : changed_)
                for (int dz = -1; dz <= 1; ++dz)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int cx = chunk % side + dx, cz = chunk / side + dz;
                        if (cx >= 0 && cz >= 0 && cx < side && cz < side)
                            touched_[cz * side + cx] = 1;
                    }
            pending_.clear();
            for (int chunk = 0; chunk < data.chunkCount(); ++chunk)
                if (touched_[chunk]) pending_.push_back(chunk);
            UploadChunks(gpu, data, pending_);
        }
        changed_.clear();
        data.CollectChangedAlphaChunks(gpu.alphaSerial, changed_);
        if (!changed_.empty()) UploadAlphamap(gpu, data);
    }
    // Terrains gone or switched off this frame give their GPU copies back.
    for (auto it = terrains_.begin(); it != terrains_.end();) {
        if (!it->second.seen && !it->second.terrain) {
            Free(it->second);
            it = terrains_.erase(it);
        } else {
            ++it;
        }
    }
}

void TerrainDrawing::Rebuild(GpuTerrain& gpu, const TerrainData& data) {
    ++uploads_;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        glGenTextures(1, &gpu.alphamap);
    }
    gpu.structureVersion = data.structureVersion();
    int chunks = data.chunkCount();
    gpu.chunks = chunks;
    gpu.boxes.assign(chunks, ChunkBox{});
    gpu.ranges.assign(static_cast<size_t>(kLevelCount) * chunks, IndexRange{});
    gpu.skirts.assign(static_cast<size_t>(kLevelCount) * chunks * 4, IndexRange{});
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(chunks) * kBlockVertices * kFloatsPerVertex *
                     sizeof(float),
                 nullptr, GL_DYNAMIC_DRAW);
    gl::EnableMeshVertexLayout();
    for (int column = 0; column < 4; ++column)
        glDisableVertexAttribArray(4 + column);

    // Every level of every chunk, level after level, so that neighbouring chunks drawn at
    // the same level are one range of the index buffer. Triangles are clockwise seen from
    // above, into that chunk's vertex block; skirts face away from their chunk.
    int lastSample = data.heightmapResolution() - 1;
    // Counted first: tens of megabytes for a large terrain, grown step by step they would be
    // copied over and over.
    size_t indexCount = 0;
    for (int level = 0; level < kLevelCount; ++level)
        for (int chunk = 0; chunk < chunks; ++chunk) {
            int x0, z0, x1, z1;
            data.ChunkSamples(chunk, x0, z0, x1, z1);
            LevelSamples(x1 - x0, kStrides[level], columns_);
            LevelSamples(z1 - z0, kStrides[level], rows_);
            size_t across = columns_.size() - 1, along = rows_.size() - 1;
            indexCount += 6 * (across * along + 2 * across + 2 * along);
        }
    std::vector<uint32_t> indices(indexCount);
    uint32_t* out = indices.data();
    auto emit = [&out](uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f) {
        out[0] = a;
        out[1] = b;
        out[2] = c;
        out[3] = d;
        out[4] = e;
        out[5] = f;
        out += 6;
    };
    auto written = [&] { return static_cast<uint32_t>(out - indices.data()); };
    // The grids of every level first, chunk after chunk, then the skirts of every level, the
    // four of a chunk one after the other: a skirt is drawn only where its neighbour is drawn
    // at another level (or not at all), and grids of neighbouring chunks still join.
    for (int level = 0; level < kLevelCount; ++level) {
        for (int chunk = 0; chunk < chunks; ++chunk) {
            IndexRange& range = gpu.ranges[static_cast<size_t>(level) * chunks + chunk];
            range.first = written();
            int x0, z0, x1, z1;
            data.ChunkSamples(chunk, x0, z0, x1, z1);
            int width = x1 - x0 + 1;
            LevelSamples(x1 - x0, kStrides[level], columns_);
            LevelSamples(z1 - z0, kStrides[level], rows_);
            uint32_t base = static_cast<uint32_t>(chunk * kBlockVertices);
            auto grid = [&](int x, int z) { return base + static_cast<uint32_t>(z * width + x); };
            for (size_t r = 0; r + 1 < rows_.size(); ++r) {
                for (size_t c = 0; c + 1 < columns_.size(); ++c) {
                    uint32_t i00 = grid(columns_[c], rows_[r]);
                    uint32_t i10 = grid(columns_[c + 1], rows_[r]);
                    uint32_t i01 = grid(columns_[c], rows_[r + 1]);
                    uint32_t i11 = grid(columns_[c + 1], rows_[r + 1]);
                    emit(i00, i01, i10, i10, i01, i11);
                }
            }
            range.count = written() - range.first;
        }
    }
    for (int level = 0; level < kLevelCount; ++level) {
        for (int chunk = 0; chunk < chunks; ++chunk) {
            int x0, z0, x1, z1;
            data.ChunkSamples(chunk, x0, z0, x1, z1);
            int cellsX = x1 - x0, cellsZ = z1 - z0, width = cellsX + 1;
            LevelSamples(cellsX, kStrides[level], columns_);
            LevelSamples(cellsZ, kStrides[level], rows_);
            uint32_t base = static_cast<uint32_t>(chunk * kBlockVertices);
            auto grid = [&](int x, int z) { return base + static_cast<uint32_t>(z * width + x); };
            // Borders on the terrain's outline have no neighbour and get no skirt.
            bool inner[4] = {z0 > 0, z1<lastSample, x0> 0, x1 < lastSample};
            for (int edge = 0; edge < 4; ++edge) {
                IndexRange& range = gpu.skirts[(static_cast<size_t>(level) * chunks + chunk) * 4 +
                                               static_cast<size_t>(edge)];
                range.first = written();
                if (!inner[edge]) continue;
                const std::vector<int>& along = edge == kSouth || edge == kNorth ? columns_ : rows_;
                auto top = [&](int i) {
                    switch (edge) {
                    case kSouth:
                        return grid(i, 0);
                    case kNorth:
                        return grid(i, cellsZ);
                    case kWest:
                        return grid(0, i);
                    default:
                        return grid(cellsX, i);
                    }
                };
                auto bottom = [&](int i) {
                    return base + static_cast<uint32_t>(kGridVertices + edge * kBlockSide + i);
                };
                // South and east skirts run with +x / +z along their chunk's outside; north
                // and west ones are seen from the other side, so they turn the other way.
                bool reversed = edge == kNorth || edge == kWest;
                for (size_t k = 0; k + 1 < along.size(); ++k) {
                    uint32_t ta = top(along[k]), tb = top(along[k + 1]);
                    uint32_t ba = bottom(along[k]), bb = bottom(along[k + 1]);
                    if (reversed)
                        emit(ta, ba, tb, tb, ba, bb);
                    else
                        emit(ta, tb, ba, tb, bb, ba);
                }
                range.count = written() - range.first;
            }
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    // Fewer than counted where a border has no neighbour (no skirt there).
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, written() * sizeof(uint32_t), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);

    pending_.resize(chunks);
    for (int chunk = 0; chunk < chunks; ++chunk)
        pending_[chunk] = chunk;
    UploadChunks(gpu, data, pending_);
    UploadAlphamap(gpu, data);
    // Everything is fresh: skip the changes made before now.
    changed_.clear();
    data.CollectChangedHeightChunks(gpu.heightSerial, changed_);
    data.CollectChangedAlphaChunks(gpu.alphaSerial, changed_);
}

void TerrainDrawing::PrepareChunk(GpuTerrain& gpu, const TerrainData& data, int chunk,
                                  ChunkScratch& scratch, float* block) {
    int x0, z0, x1, z1;
    data.ChunkSamples(chunk, x0, z0, x1, z1);
    int last = std::max(data.heightmapResolution() - 1, 1);
    int cellsX = x1 - x0, cellsZ = z1 - z0, width = cellsX + 1;
    Vector3 size = data.size();
    std::vector<float>& vertices = scratch.vertices;
    vertices.assign(static_cast<size_t>(kBlockVertices) * kFloatsPerVertex, 0.0f);
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            float u = static_cast<float>(x) / last, v = static_cast<float>(z) / last;
            Vector3 normal = data.GetInterpolatedNormal(u, v);
            float height = data.GetHeight(x, z);
            low = std::min(low, height);
            high = std::max(high, height);
            float vertex[kFloatsPerVertex] = {
                u * size.x, height, v * size.z, normal.x, normal.y, normal.z, u, v, 1, 1, 1, 1};
            std::copy(vertex, vertex + kFloatsPerVertex,
                      vertices.begin() + ((z - z0) * width + (x - x0)) * kFloatsPerVertex);
        }
    }

    // The skirt hangs below the border by more than any level can lift a border above the
    // samples, so a coarser neighbour never leaves a gap to look through.
    std::vector<float>& heights = scratch.heights;
    float depth = 0;
    for (int edge = 0; edge < 4; ++edge) {
        int cells = edge == kSouth || edge == kNorth ? cellsX : cellsZ;
        heights.resize(cells + 1);
        for (int i = 0; i <= cells; ++i) {
            int x = edge == kWest ? 0 : edge == kEast ? cellsX : i;
            int z = edge == kSouth ? 0 : edge == kNorth ? cellsZ : i;
            heights[i] = vertices[(z * width + x) * kFloatsPerVertex + 1];
        }
        for (int level = 1; level < kLevelCount; ++level)
            depth = std::max(depth, BorderError(heights, kStrides[level]));
    }
    depth += kSkirtMargin;
    // Each cell is two triangles split along the diagonal from (x + 1, z) to (x, z + 1).
    float cellX = size.x / static_cast<float>(last), cellZ = size.z / static_cast<float>(last);
    auto heightAt = [&](int x, int z) { return vertices[(z * width + x) * kFloatsPerVertex + 1]; };
    float steepest = 0;
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            float h00 = heightAt(x, z), h10 = heightAt(x + 1, z), h01 = heightAt(x, z + 1),
                  h11 = heightAt(x + 1, z + 1);
            steepest = std::max({steepest, std::hypot((h10 - h00) / cellX, (h01 - h00) / cellZ),
                                 std::hypot((h11 - h01) / cellX, (h11 - h10) / cellZ)});
        }
    for (int edge = 0; edge < 4; ++edge) {
        int cells = edge == kSouth || edge == kNorth ? cellsX : cellsZ;
        for (int i = 0; i <= cells; ++i) {
            int x = edge == kWest ? 0 : edge == kEast ? cellsX : i;
            int z = edge == kSouth ? 0 : edge == kNorth ? cellsZ : i;
            auto from = vertices.begin() + (z * width + x) * kFloatsPerVertex;
            auto to = vertices.begin() + (kGridVertices + edge * kBlockSide + i) * kFloatsPerVertex;
            std::copy(from, from + kFloatsPerVertex, to);
            to[1] -= depth;
        }
    }
    ChunkBox& box = gpu.boxes[chunk];
    box.min = Vector3(static_cast<float>(x0) / last * size.x, low - depth,
                      static_cast<float>(z0) / last * size.z);
    box.max = Vector3(static_cast<float>(x1) / last * size.x, high,
                      static_cast<float>(z1) / last * size.z);
    box.skirtDepth = depth;
    box.steepest = steepest;
    for (int level = 0; level < kLevelCount; ++level)
        LevelError(vertices, width, cellsX, cellsZ, kStrides[level], scratch.columns, scratch.rows,
                   box.heightError[level], box.normalError[level]);
    std::copy(vertices.begin(), vertices.end(), block);
}

void TerrainDrawing::UploadChunks(GpuTerrain& gpu, const TerrainData& data,
                                  const std::vector<int>& chunks) {
    if (chunks.empty()) return;
    ++uploads_;
    // Working out a chunk's vertices and the error of each of its levels is most of the
    // time a terrain takes to load (a thousand chunks on the map): chunks are independent, so
    // they are worked out on several threads, a batch at a time, and each batch goes to
    // the GL in one piece from this thread.
    constexpr size_t kBlockFloats = static_cast<size_t>(kBlockVertices) * kFloatsPerVertex;
    constexpr int kBatch = 64;
    const int count = static_cast<int>(chunks.size());
    int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    if (count < 16) workers = 1;
    if (static_cast<int>(scratch_.size()) < workers) scratch_.resize(workers);
    staging_.resize(static_cast<size_t>(std::min(count, kBatch)) * kBlockFloats);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    std::vector<std::thread> threads;
    for (int start = 0; start < count; start += kBatch) {
        const int n = std::min(kBatch, count - start);
        std::atomic<int> next{0};
        auto work = [&](ChunkScratch& scratch) {
            for (int i = next++; i < n; i = next++)
                PrepareChunk(gpu, data, chunks[start + i], scratch, &staging_[i * kBlockFloats]);
        };
        threads.clear();
        for (int w = 1; w < std::min(workers, n); ++w)
            threads.emplace_back(work, std::ref(scratch_[w]));
        work(scratch_[0]);
        for (std::thread& thread : threads)
            thread.join();
        // Runs of consecutive chunks go up as one range.
        for (int i = 0; i < n;) {
            int j = i + 1;
            while (j < n && chunks[start + j] == chunks[start + j - 1] + 1)
                ++j;
            glBufferSubData(GL_ARRAY_BUFFER,
                            static_cast<GLintptr>(chunks[start + i]) *
                                static_cast<GLintptr>(kBlockFloats * sizeof(float)),
                            static_cast<GLsizeiptr>((j - i) * kBlockFloats * sizeof(float)),
                            &staging_[i * kBlockFloats]);
            i = j;
        }
    }
}

void TerrainDrawing::UploadAlphamap(GpuTerrain& gpu, const TerrainData& data) {
    int resolution = std::max(data.alphamapResolution(), 1);
    int layers = data.alphamapLayers();
    const std::vector<float>& weights = data.alphamapData();
    alphaPixels_.assign(static_cast<size_t>(resolution) * resolution * 4, 0);
    if (layers == 0 || weights.size() < static_cast<size_t>(resolution) * resolution * layers) {
        for (size_t i = 0; i < alphaPixels_.size(); i += 4)
            alphaPixels_[i] = 255;
    } else {
        for (int cell = 0; cell < resolution * resolution; ++cell)
            for (int layer = 0; layer < std::min(layers, 4); ++layer)
                alphaPixels_[cell * 4 + layer] = static_cast<uint8_t>(
                    std::clamp(weights[static_cast<size_t>(cell) * layers + layer], 0.0f, 1.0f) *
                        255.0f +
                    0.5f);
    }
    // The texels each chunk's ground is filtered from: a chunk's samples x0..x1 lie at
    // x / last of the map, between texel centres (x / last * resolution - 0.5).
    int last = std::max(data.heightmapResolution() - 1, 1);
    auto texel = [&](int sample) {
        return static_cast<int>(std::floor(static_cast<float>(sample) / static_cast<float>(last) *
                                               static_cast<float>(resolution) -
                                           0.5f));
    };
    gpu.layers.assign(gpu.chunks, kAllLayers);
    for (int chunk = 0; chunk < gpu.chunks; ++chunk) {
        int x0, z0, x1, z1;
        data.ChunkSamples(chunk, x0, z0, x1, z1);
        gpu.layers[chunk] = static_cast<uint8_t>(LayersUsed(
            alphaPixels_, resolution, texel(x0), texel(z0), texel(x1) + 1, texel(z1) + 1));
    }
    glBindTexture(GL_TEXTURE_2D, gpu.alphamap);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 of the alphamap is z = 0, which is where the terrain's v texture coordinate is 0.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, resolution, resolution, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 alphaPixels_.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void TerrainDrawing::SetModel(const GpuTerrain& gpu) {
    // The terrain's model matrix is a plain translation to its corner; with the instance
    // arrays switched off the shader reads these constant attribute values.
    Vector3 corner = gpu.terrain->GetPosition();
    glVertexAttrib4f(4, 1, 0, 0, 0);
    glVertexAttrib4f(5, 0, 1, 0, 0);
    glVertexAttrib4f(6, 0, 0, 1, 0);
    glVertexAttrib4f(7, corner.x, corner.y, corner.z, 1);
}

TerrainDrawing::Selection TerrainDrawing::Select(const GpuTerrain& gpu, const Matrix4x4* cull,
                                                 const LodView& lod,
                                                 const std::vector<uint8_t>* only,
                                                 const std::vector<uint8_t>* present) {
    PickLevels(gpu, cull, lod, present);
    return Emit(gpu, only);
}

void TerrainDrawing::PickLevels(const GpuTerrain& gpu, const Matrix4x4* cull, const LodView& lod,
                                const std::vector<uint8_t>* present) {
    const TerrainData& data = *gpu.data;
    Vector3 corner = gpu.terrain->GetPosition();
    // The longer side of a cell, so that an orthographic view coarsens only where both do.
    float cellSize = std::max(data.size().x, data.size().z) /
                     static_cast<float>(std::max(data.heightmapResolution() - 1, 1));
    Vector4 planes[6];
    if (cull) ViewPlanes(*cull, planes);
    // The level of every chunk this pass draws, in any of its calls: a chunk's skirts depend
    // on its neighbours' levels.
    chunkLevel_.assign(gpu.chunks, -1);
    for (int chunk = 0; chunk < gpu.chunks; ++chunk) {
        if (present && !(*present)[chunk]) continue;
        Vector3 min = gpu.boxes[chunk].min + corner, max = gpu.boxes[chunk].max + corner;
        if (cull && BoxOutside(planes, min, max)) continue;
        int level = 0;
        if (lod.orthographic) {
            level = LevelForPixelSize(lod.metresPerPixel, cellSize);
        } else {
            float distance = DistanceToBox(lod.eye, min, max);
            level = LevelForDistance(distance);
            // The coarsest level that still draws the samples where they are.
            const ChunkBox& box = gpu.boxes[chunk];
            float pixelsPerMetre = lod.pixelsPerMetre / std::max(distance, 0.1f);
            for (int coarser = kLevelCount - 1; coarser > level; --coarser)
                if (box.heightError[coarser] * pixelsPerMetre <= kMaxHeightErrorPixels &&
                    box.normalError[coarser] <= kMaxNormalError) {
                    level = coarser;
                    break;
                }
        }
        chunkLevel_[chunk] = static_cast<int8_t>(level);
    }
}

TerrainDrawing::Selection TerrainDrawing::Emit(const GpuTerrain& gpu,
                                               const std::vector<uint8_t>* only) {
    Selection selection;
    drawCounts_.clear();
    drawOffsets_.clear();
    const TerrainData& data = *gpu.data;
    auto selected = [&](int chunk) { return chunkLevel_[chunk] >= 0 && (!only || (*only)[chunk]); };
    uint32_t end = 0;
    auto add = [&](const IndexRange& range) {
        if (range.count == 0) return;
        if (!drawCounts_.empty() && range.first == end) {
            drawCounts_.back() += static_cast<int>(range.count);
        } else {
            drawCounts_.push_back(static_cast<int>(range.count));
            drawOffsets_.push_back(reinterpret_cast<const void*>(
                static_cast<uintptr_t>(range.first) * sizeof(uint32_t)));
        }
        end = range.first + range.count;
        selection.triangles += static_cast<int>(range.count / 3);
    };
    // Level by level, so that chunks next to each other at one level join into one range.
    for (int level = 0; level < kLevelCount; ++level)
        for (int chunk = 0; chunk < gpu.chunks; ++chunk)
            if (selected(chunk) && chunkLevel_[chunk] == level) {
                add(gpu.ranges[static_cast<size_t>(level) * gpu.chunks + chunk]);
                ++selection.chunks;
            }
    // A border between chunks drawn at one level has the same samples on both sides: only
    // one next to another level, or to a chunk this pass leaves out, can open a gap.
    const int side = std::max(data.chunksPerSide(), 1);
    for (int level = 0; level < kLevelCount; ++level)
        for (int chunk = 0; chunk < gpu.chunks; ++chunk) {
            if (!selected(chunk) || chunkLevel_[chunk] != level) continue;
            const int cx = chunk % side, cz = chunk / side;
            const int neighbour[4][2] = {{cx, cz - 1}, {cx, cz + 1}, {cx - 1, cz}, {cx + 1, cz}};
            for (int edge = 0; edge < 4; ++edge) {
                int nx = neighbour[edge][0], nz = neighbour[edge][1];
                bool same = nx >= 0 && nz >= 0 && nx < side && nz < side &&
                            chunkLevel_[nz * side + nx] == level;
                if (!same)
                    add(gpu.skirts[(static_cast<size_t>(level) * gpu.chunks + chunk) * 4 +
                                   static_cast<size_t>(edge)]);
            }
        }
    return selection;
}

int TerrainDrawing::Submit() {
    if (drawCounts_.empty()) return 0;
    // Desktop OpenGL has had glMultiDrawElements since 1.4; OpenGL ES has it only as an
    // extension under another name, so there the ranges go one call each.
    if (multiDraw_ < 0) multiDraw_ = epoxy_is_desktop_gl() ? 1 : 0;
    if (multiDraw_) {
        glMultiDrawElements(GL_TRIANGLES, drawCounts_.data(), GL_UNSIGNED_INT, drawOffsets_.data(),
                            static_cast<GLsizei>(drawCounts_.size()));
        return 1;
    }
    for (size_t i = 0; i < drawCounts_.size(); ++i)
        glDrawElements(GL_TRIANGLES, drawCounts_[i], GL_UNSIGNED_INT, drawOffsets_[i]);
    return static_cast<int>(drawCounts_.size());
}

void TerrainDrawing::MarkCasters(const GpuTerrain& gpu, float sunRise) {
    // A point is hidden when the ground rises above the ray from it to the sun somewhere:
    // only ground steeper than the ray can do that. A margin keeps the ground just gentler
    // than the ray, whose shadow edge the map's filtering would still show.
    const float steep = sunRise * 0.8f;
    int side = std::max(gpu.data->chunksPerSide(), 1);
    casters_.assign(gpu.chunks, 0);
    for (int chunk = 0; chunk < gpu.chunks; ++chunk) {
        if (gpu.boxes[chunk].steepest < steep) continue;
        for (int dz = -1; dz <= 1; ++dz)
            for (int dx = -1; dx <= 1; ++dx) {
                int cx = chunk % side + dx, cz = chunk / side + dz;
                if (cx >= 0 && cz >= 0 && cx < side && cz < side) casters_[cz * side + cx] = 1;
            }
    }
}

TerrainDrawing::DepthView TerrainDrawing::DepthViewFor(const Vector3& sunDirection) const {
    DepthView depth;
    Camera* camera = Camera::main();
    depth.hasCamera = camera != nullptr;
    if (camera) {
        depth.lod.orthographic = camera->orthographic;
        depth.lod.eye = camera->transform()->position();
        depth.lod.metresPerPixel =
            2 * camera->orthographicSize / static_cast<float>(std::max(camera->pixelHeight(), 1));
        depth.lod.pixelsPerMetre = camera->projectionMatrix().GetRow(1).y *
                                   static_cast<float>(camera->pixelHeight()) * 0.5f;
    }
    // Metres the sun's rays rise for each metre back towards the sun; a sun overhead casts
    // no shadow of the ground at all, one at or below the horizon lets all of it cast.
    float across = std::hypot(sunDirection.x, sunDirection.z);
    depth.sunRise = across > 1e-6f
                        ? -sunDirection.y / across
                        : (sunDirection.y < 0 ? std::numeric_limits<float>::infinity() : 0.0f);
    return depth;
}

TerrainDrawing::Selection TerrainDrawing::SelectDepth(const GpuTerrain& gpu, DepthView& depth,
                                                      const Matrix4x4* cull) {
    if (!depth.hasCamera) depth.lod.eye = gpu.terrain->GetPosition(); // detail from the corner
    MarkCasters(gpu, depth.sunRise);
    return Select(gpu, cull, depth.lod, &casters_, &casters_);
}

uint64_t TerrainDrawing::DepthSignature(const Vector3& sunDirection, const Matrix4x4& lightView) {
    DepthView depth = DepthViewFor(sunDirection);
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
    mix(uploads_);
    for (Terrain* terrain : active_) {
        GpuTerrain& gpu = terrains_[terrain];
        mix(reinterpret_cast<uintptr_t>(terrain));
        SelectDepth(gpu, depth, &lightView);
        for (size_t i = 0; i < drawCounts_.size(); ++i) {
            mix(static_cast<uint64_t>(drawCounts_[i]));
            mix(reinterpret_cast<uintptr_t>(drawOffsets_[i]));
        }
    }
    return hash;
}

void TerrainDrawing::DrawDepth(const Vector3& sunDirection, RenderStats& stats) {
    // Culled against the light's view of the bound depth program; detail as the main camera
    // sees it, so that the ground shadows itself with the same shape it is drawn with.
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    Matrix4x4 lightView;
    bool cull =
        program && ReadMatrixUniform(static_cast<GLuint>(program), "uViewProjection", lightView);
    DepthView depth = DepthViewFor(sunDirection);
    for (Terrain* terrain : active_) {
        GpuTerrain& gpu = terrains_[terrain];
        Selection selection = SelectDepth(gpu, depth, cull ? &lightView : nullptr);
        if (selection.chunks == 0) continue;
        glBindVertexArray(gpu.vao);
        SetModel(gpu);
        stats.drawCalls += Submit();
        stats.triangles += selection.triangles;
    }
}

void TerrainDrawing::Draw(const std::function<uint32_t(int kind)>& program,
                          const Matrix4x4* shadowView,
                          const std::function<uint32_t(Texture2D*)>& textureId,
                          RenderStats& stats) {
    // The view the renderer set up for this camera.
    GLuint allLayers = program(kAllLayers | kShadowed);
    Matrix4x4 view;
    bool cull = ReadMatrixUniform(allLayers, "uViewProjection", view);
    LodView lod;
    lod.orthographic = cull && IsOrthographic(view);
    GLint eye = glGetUniformLocation(allLayers, "uCameraPosition");
    if (eye >= 0) glGetUniformfv(allLayers, eye, &lod.eye.x);
    if (cull) {
        // A pixel covers 2 / (viewport height) of clip space; the view's y row turns metres
        // into clip space (divided by the distance, in a perspective view).
        GLint viewport[4] = {0, 0, 1, 1};
        glGetIntegerv(GL_VIEWPORT, viewport);
        Vector4 row = view.GetRow(1);
        float perMetre = std::sqrt(row.x * row.x + row.y * row.y + row.z * row.z);
        lod.metresPerPixel = 2 / std::max(perMetre * static_cast<float>(viewport[3]), 1e-6f);
        lod.pixelsPerMetre = perMetre * static_cast<float>(viewport[3]) * 0.5f;
    }
    Vector4 shadowPlanes[6];
    if (shadowView) ViewPlanes(*shadowView, shadowPlanes);
    for (Terrain* terrain : active_) {
        GpuTerrain& gpu = terrains_[terrain];
        // One pass for each kind of program the chunks need.
        Vector3 corner = gpu.terrain->GetPosition();
        chunkKind_.resize(gpu.chunks);
        bool present[kProgramKinds] = {};
        for (int chunk = 0; chunk < gpu.chunks; ++chunk) {
            bool shadowed = shadowView && !BoxOutside(shadowPlanes, gpu.boxes[chunk].min + corner,
                                                      gpu.boxes[chunk].max + corner);
            int kind = (gpu.layers[chunk] & kAllLayers) | (shadowed ? kShadowed : 0);
            chunkKind_[chunk] = static_cast<uint8_t>(kind);
            present[kind] = true;
        }
        PickLevels(gpu, cull ? &view : nullptr, lod, nullptr);
        for (int kind = 0; kind < kProgramKinds; ++kind) {
            if (!present[kind]) continue;
            ofKind_.resize(gpu.chunks);
            for (int chunk = 0; chunk < gpu.chunks; ++chunk)
                ofKind_[chunk] = chunkKind_[chunk] == kind;
            Selection selection = Emit(gpu, &ofKind_);
            if (selection.chunks == 0) continue;
            BindLayers(gpu, *terrain, program(kind), textureId);
            glBindVertexArray(gpu.vao);
            SetModel(gpu);
            stats.drawCalls += Submit();
            stats.renderers += selection.chunks;
            stats.triangles += selection.triangles;
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

void TerrainDrawing::BindLayers(const GpuTerrain& gpu, Terrain& terrain, uint32_t program,
                                const std::function<uint32_t(Texture2D*)>& textureId) {
    const TerrainData& data = *gpu.data;
    auto* look = terrain.GetComponent<TerrainRenderer>();
    int layers = std::clamp(data.alphamapLayers(), 1, 4);
    glUniform1i(glGetUniformLocation(program, "uLayerCount"), layers);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, gpu.alphamap);
    glUniform1i(glGetUniformLocation(program, "uAlphamap"), 2);
    float tiling[8];
    for (int layer = 0; layer < 4; ++layer) {
        Texture2D* texture =
            look ? look->LayerTexture(layer) : TerrainRenderer::BuiltInLayer(layer);
        Vector2 tile = look ? look->LayerTileSize(layer) : Vector2(8, 8);
        glActiveTexture(GL_TEXTURE3 + layer);
        glBindTexture(GL_TEXTURE_2D, textureId(texture));
        std::string name = "uLayer" + std::to_string(layer);
        glUniform1i(glGetUniformLocation(program, name.c_str()), 3 + layer);
        // Texture coordinates run 0..1 over the terrain: repeats = size / tile size.
        tiling[layer * 2] = data.size().x / std::max(tile.x, 0.01f);
        tiling[layer * 2 + 1] = data.size().z / std::max(tile.y, 0.01f);
    }
    glUniform2fv(glGetUniformLocation(program, "uLayerTiling"), 4, tiling);
}

void TerrainDrawing::Free(GpuTerrain& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    glDeleteTextures(1, &gpu.alphamap);
    gpu.vao = gpu.vertexBuffer = gpu.indexBuffer = gpu.alphamap = 0;
}

void TerrainDrawing::Release() {
    for (auto& [key, gpu] : terrains_)
        Free(gpu);
    terrains_.clear();
    active_.clear();
}

} // namespace platform
