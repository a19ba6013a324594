/*
 * Keeps a GPU copy of the world's terrains and draws each with one indexed call. Collect has to
 * run before drawing: it fills active_ with raw pointers that DrawDepth and Draw follow, and
 * brings the copies in terrains_ up to date. A new or restructured terrain goes through Rebuild,
 * while later edits upload the changed height chunks or the alphamap. The GL context must be
 * current throughout, Release included.
 */
#include "platform/render/TerrainDrawing.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/mesh/Terrain.h"
#include "platform/render/Renderer.h"
#include "platform/render/TerrainRenderer.h"

#include "platform/render/GlVertexLayout.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <string>

namespace platform {

namespace {
constexpr int kFloatsPerVertex = gl::kMeshFloatsPerVertex;
// A row of n cells has n + 1 samples, so a block has one more vertex per side than cells.
constexpr int kBlockSide = TerrainData::kChunkCells + 1;
} // namespace

void TerrainDrawing::Collect() {
    for (auto& [key, gpu] : terrains_)
        gpu.seen = false;
    active_.clear();
    if (World* world = World::CurrentOrNull()) {
        for (const auto& object : world->objects()) {
            if (!object || !object->activeInHierarchy()) continue;
            auto* terrain = object->GetComponent<Terrain>();
            // Draw uses terrainData() without a check and relies on this filter.
            if (terrain && terrain->isActiveAndEnabled() && terrain->terrainData())
                active_.push_back(terrain);
        }
    }
    for (Terrain* terrain : active_) {
        GpuTerrain& gpu = terrains_[terrain];
        gpu.seen = true;
        const TerrainData& data = *terrain->terrainData();
        // The map is keyed by address, which a new terrain can take over from a destroyed one;
        // comparing the Ref catches that case.
        if (!gpu.vao || gpu.terrain.get() != terrain || gpu.data != &data ||
            gpu.structureVersion != data.structureVersion()) {
            gpu.terrain = terrain;
            gpu.data = &data;
            Rebuild(gpu, data);
            continue;
        }
        changed_.clear();
        data.CollectChangedHeightChunks(gpu.heightSerial, changed_);
        for (int chunk : changed_)
            UploadChunk(gpu, data, chunk);
        changed_.clear();
        data.CollectChangedAlphaChunks(gpu.alphaSerial, changed_);
        // Heights are sent chunk by chunk, but one changed alpha chunk sends the whole map again.
        if (!changed_.empty()) UploadAlphamap(gpu, data);
    }
    // Terrains gone or switched off this frame give their GPU copies back.
    for (auto it = terrains_.begin(); it != terrains_.end();) {
        // Both conditions must hold: a terrain that is merely switched off still has a live Ref,
        // so its copy stays for its return.
        if (!it->second.seen && !it->second.terrain) {
            Free(it->second);
            it = terrains_.erase(it);
        } else {
            ++it;
        }
    }
}

// Lays out the vertex buffer as equal blocks, one per chunk, so a chunk's place follows from its
// number and UploadChunk can overwrite it alone. GL names are generated once and reused by later
// rebuilds.
void TerrainDrawing::Rebuild(GpuTerrain& gpu, const TerrainData& data) {
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        glGenTextures(1, &gpu.alphamap);
    }
    gpu.structureVersion = data.structureVersion();
    gpu.blockVertices = kBlockSide * kBlockSide;
    int chunks = data.chunkCount();
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    // This only reserves storage, which the UploadChunk calls below fill. The buffer has to be
    // bound before the layout is set, because the vertex array records it for each attribute.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(chunks) * gpu.blockVertices * kFloatsPerVertex *
                     sizeof(float),
                 nullptr, GL_DYNAMIC_DRAW);
    gl::EnableMeshVertexLayout();
    // Attributes 4 to 7 are the columns of the model matrix. SetModel supplies them as constants,
    // which an enabled array would override.
    for (int column = 0; column < 4; ++column)
        glDisableVertexAttribArray(4 + column);

    // Triangles of every chunk, clockwise seen from above, into that chunk's vertex block.
    std::vector<uint32_t> indices;
    for (int chunk = 0; chunk < chunks; ++chunk) {
        int x0, z0, x1, z1;
        data.ChunkSamples(chunk, x0, z0, x1, z1);
        uint32_t base = static_cast<uint32_t>(chunk * gpu.blockVertices);
        // The chunk's own row length, which may be shorter than a full block's. UploadChunk packs
        // its rows the same way, so the two must change together.
        int width = x1 - x0 + 1;
        for (int z = 0; z < z1 - z0; ++z) {
            for (int x = 0; x < x1 - x0; ++x) {
                // With base 0 and width 3 the first cell has corners 0, 1, 3 and 4, giving
                // triangles 0 3 1 and 1 3 4.
                uint32_t i00 = base + z * width + x, i10 = i00 + 1;
                uint32_t i01 = i00 + width, i11 = i01 + 1;
                indices.insert(indices.end(), {i00, i01, i10, i10, i01, i11});
            }
        }
    }
    // The index buffer binding is stored in the vertex array, so it has to happen before that is
    // unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, indices.size() * sizeof(uint32_t), indices.data(),
                 GL_STATIC_DRAW);
    gpu.indexCount = static_cast<int>(indices.size());
    glBindVertexArray(0);

    for (int chunk = 0; chunk < chunks; ++chunk)
        UploadChunk(gpu, data, chunk);
    UploadAlphamap(gpu, data);
    // Everything is fresh: skip the changes made before now.
    changed_.clear();
    data.CollectChangedHeightChunks(gpu.heightSerial, changed_);
    data.CollectChangedAlphaChunks(gpu.alphaSerial, changed_);
}

void TerrainDrawing::UploadChunk(GpuTerrain& gpu, const TerrainData& data, int chunk) {
    int x0, z0, x1, z1;
    data.ChunkSamples(chunk, x0, z0, x1, z1);
    // At least 1, so that a single sample does not divide by zero.
    int last = std::max(data.heightmapResolution() - 1, 1);
    Vector3 size = data.size();
    vertices_.clear();
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            // With a resolution of 129 and a size.x of 200, sample 64 gives u = 64 / 128 = 0.5 and
            // a local x of 100.
            float u = static_cast<float>(x) / last, v = static_cast<float>(z) / last;
            Vector3 normal = data.GetInterpolatedNormal(u, v);
            float vertex[kFloatsPerVertex] = {u * size.x, data.GetHeight(x, z),
                                              v * size.z, normal.x,
                                              normal.y,   normal.z,
                                              u,          v,
                                              1,          1,
                                              1,          1};
            vertices_.insert(vertices_.end(), vertex, vertex + kFloatsPerVertex);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER,
                    static_cast<GLintptr>(chunk) * gpu.blockVertices * kFloatsPerVertex *
                        sizeof(float),
                    vertices_.size() * sizeof(float), vertices_.data());
}

// Packs the first four layer weights of each cell into RGBA bytes. Further layers are dropped and
// channels without a layer stay 0.
void TerrainDrawing::UploadAlphamap(GpuTerrain& gpu, const TerrainData& data) {
    int resolution = std::max(data.alphamapResolution(), 1);
    int layers = data.alphamapLayers();
    const std::vector<float>& weights = data.alphamapData();
    alphaPixels_.assign(static_cast<size_t>(resolution) * resolution * 4, 0);
    // Without enough weights the first layer covers the whole terrain, which fits the minimum of
    // one layer in Draw.
    if (layers == 0 || weights.size() < static_cast<size_t>(resolution) * resolution * layers) {
        for (size_t i = 0; i < alphaPixels_.size(); i += 4)
            alphaPixels_[i] = 255;
    } else {
        // Weights lie cell by cell: with 2 layers, layer 1 of cell 3 is weights[7] and goes to
        // byte 13. A weight of 0.5 becomes 127.5 + 0.5 = 128.
        for (int cell = 0; cell < resolution * resolution; ++cell)
            for (int layer = 0; layer < std::min(layers, 4); ++layer)
                alphaPixels_[cell * 4 + layer] = static_cast<uint8_t>(
                    std::clamp(weights[static_cast<size_t>(cell) * layers + layer], 0.0f, 1.0f) *
                        255.0f +
                    0.5f);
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
    // These values belong to the context, not to the vertex array, so they are set again before
    // each terrain's draw call.
    glVertexAttrib4f(4, 1, 0, 0, 0);
    glVertexAttrib4f(5, 0, 1, 0, 0);
    glVertexAttrib4f(6, 0, 0, 1, 0);
    glVertexAttrib4f(7, corner.x, corner.y, corner.z, 1);
}

// Draws geometry alone with the program the caller has bound. Only the draw call is counted;
// renderers and triangles are added in Draw.
void TerrainDrawing::DrawDepth(RenderStats& stats) {
    for (Terrain* terrain : active_) {
        GpuTerrain& gpu = terrains_[terrain];
        glBindVertexArray(gpu.vao);
        SetModel(gpu);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
    }
}

// Puts the alphamap on texture unit 2 and the layers on units 3 to 6. The uniforms go to the
// program in use, so the one passed in must already be bound.
void TerrainDrawing::Draw(uint32_t program, const std::function<uint32_t(Texture2D*)>& textureId,
                          RenderStats& stats) {
    for (Terrain* terrain : active_) {
        GpuTerrain& gpu = terrains_[terrain];
        const TerrainData& data = *terrain->terrainData();
        auto* look = terrain->GetComponent<TerrainRenderer>();
        int layers = std::clamp(data.alphamapLayers(), 1, 4);
        glUniform1i(glGetUniformLocation(program, "uLayerCount"), layers);
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, gpu.alphamap);
        glUniform1i(glGetUniformLocation(program, "uAlphamap"), 2);
        float tiling[8];
        // All four slots are filled whatever the layer count, so none keeps a texture from the
        // terrain before.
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
            // A side of 200 with a tile of 8 repeats 25 times. The lower limit keeps a tile size
            // of 0 from dividing by zero.
            tiling[layer * 2 + 1] = data.size().z / std::max(tile.y, 0.01f);
        }
        glUniform2fv(glGetUniformLocation(program, "uLayerTiling"), 4, tiling);
        glBindVertexArray(gpu.vao);
        SetModel(gpu);
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        ++stats.renderers;
        stats.triangles += gpu.indexCount / 3;
    }
    // UploadAlphamap binds to whichever unit is active, so unit 0 is selected again instead of
    // leaving a layer's unit exposed.
    glActiveTexture(GL_TEXTURE0);
}

void TerrainDrawing::Free(GpuTerrain& gpu) {
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
    glDeleteTextures(1, &gpu.alphamap);
    // A zero vao sends the entry back through the generating branch of Rebuild if it is used
    // again.
    gpu.vao = gpu.vertexBuffer = gpu.indexBuffer = gpu.alphamap = 0;
}

// Frees the copies of living terrains too; the next Collect builds them anew.
void TerrainDrawing::Release() {
    for (auto& [key, gpu] : terrains_)
        Free(gpu);
    terrains_.clear();
    active_.clear();
}

} // namespace platform
