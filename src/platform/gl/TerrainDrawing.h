#pragma once

#include "platform/core/Object.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace platform {

class Terrain;
class TerrainData;
class Texture2D;
class World;
struct RenderStats;

/// The GPU side of the terrains (used by the OpenGL renderer). Each terrain is one vertex
/// buffer holding a block per chunk; only the chunks the terrain data reports as changed are
/// rebuilt. The alphamap is a texture of up to four layer weights, uploaded again when any of
/// its chunks changes.
///
/// Level of detail: the index buffer holds every chunk at several sample strides (1, 2, 4, 8,
/// 16). Each pass picks a stride per chunk from the camera's distance to the chunk's box (or,
/// for an orthographic camera, from the metres one pixel covers), leaves out chunks outside
/// the view, and draws what is left of a terrain with one multi-draw call. Every chunk has
/// a skirt below each inner border, deep enough to cover the gap to a neighbour drawn at a
/// coarser stride, drawn only where the neighbour is at another stride or not drawn; the
/// skirt follows the border heights whenever the chunk is uploaded again.
class TerrainDrawing {
public:
    /// Finds the active terrains and brings their GPU copies up to date.
    void Collect();
    /// Draws the ground that can hide ground from the sun, with the bound depth program
    /// (shadow map): the chunks steeper somewhere than the sun's rays (`sunDirection`, the
    /// way the light travels) and their neighbours, through which such a ray comes out of
    /// the ground again. Gentler ground cannot shade any point, and drawing all of it would
    /// fill the whole map. Chunks outside the program's uViewProjection are left out,
    /// strides are those the main camera sees.
    void DrawDepth(const Vector3& sunDirection, RenderStats& stats);
    /// A value that changes whenever what DrawDepth would draw for `lightView` changes: the
    /// chunks and levels it picks, and any upload of heights. A shadow map kept from an
    /// earlier frame still holds the ground while it is the same.
    uint64_t DepthSignature(const Vector3& sunDirection, const Matrix4x4& lightView);
    /// Draws every terrain for the view of the terrain programs. `program` gives (and makes
    /// current) the terrain program of a kind (a set of layers, kShadowed or not), with the
    /// view in its uViewProjection and uCameraPosition uniforms: the chunks whose alphamap
    /// uses fewer layers go with a program that samples only those, and those wholly outside
    /// `shadowView` (the shadow map's view; null: no map) with one that skips the map.
    void Draw(const std::function<uint32_t(int kind)>& program, const Matrix4x4* shadowView,
              const std::function<uint32_t(Texture2D*)>& textureId, RenderStats& stats);
    /// Frees every GPU object.
    void Release();

    /// Kinds of terrain program: the layers it blends (a bit each, kAllLayers for all) and
    /// kShadowed when it reads the shadow map.
    static constexpr int kAllLayers = 0xF;
    static constexpr int kShadowed = 0x10;
    static constexpr int kProgramKinds = 0x20;
    /// The layers (a bit each) that weigh anything in the alphamap texels from (x0, z0) to
    /// (x1, z1) (RGBA, a channel a layer, rows of `resolution`), widened by one texel for the
    /// filtering. Layer 0 counts too where a texel weighs nothing: the ground shows that
    /// layer there.
    static int LayersUsed(const std::vector<uint8_t>& alphaPixels, int resolution, int x0, int z0,
                          int x1, int z1);

    /// Sample strides of the levels of detail, finest first.
    static constexpr int kLevelCount = 5;
    static constexpr int kStrides[kLevelCount] = {1, 2, 4, 8, 16};
    /// Chunks nearer than this to a perspective camera (metres from the camera to the
    /// chunk's box) are drawn at full detail. Beyond it the stride doubles each time the
    /// distance doubles (2 from 40 m, 4 from 80 m, 8 from 160 m, 16 from 320 m): a cell then
    /// covers about as many pixels as a full-detail cell at 40 m, a few tens of pixels on a
    /// 1080-line screen, which the ground's gentle slopes do not show; a nearer threshold
    /// would cost a software rasteriser its frame rate for detail no one sees.
    static constexpr float kFullDetailDistance = 40;
    /// Metres a skirt reaches below the lowest point the coarsest neighbour's border can take.
    static constexpr float kSkirtMargin = 2;
    /// A perspective view draws a chunk coarser than its distance asks for when that level
    /// is as good as exact there: its heights within this many pixels on the screen of the
    /// samples and its normals within kMaxNormalError (about half a degree, about one step
    /// of colour). Flat and evenly sloped ground, most of a building site, then costs a few
    /// triangles a chunk, and fewer, larger triangles shade far faster on a software
    /// rasteriser.
    static constexpr float kMaxHeightErrorPixels = 0.5f;
    static constexpr float kMaxNormalError = 0.01f;

    /// The level (index into kStrides) for a chunk at `distance` metres from a perspective
    /// camera.
    static int LevelForDistance(float distance);
    /// The level for an orthographic view in which one pixel covers `metresPerPixel` of
    /// ground and cells are `cellSize` metres: the coarsest whose cells still span about a
    /// pixel.
    static int LevelForPixelSize(float metresPerPixel, float cellSize);

private:
    /// Where one chunk's triangles at one level sit in the index buffer.
    struct IndexRange {
        uint32_t first = 0;
        uint32_t count = 0;
    };
    /// A chunk's box in terrain space (metres from the terrain's corner).
    struct ChunkBox {
        Vector3 min, max;
        float skirtDepth = 0; ///< metres the skirt hangs below the lowest border sample
        float steepest = 0;   ///< the largest rise per metre of any of its triangles
        /// Per level, how far the level's triangles stray from the samples: metres up or
        /// down, and the length of the difference between the unit normals.
        float heightError[kLevelCount] = {};
        float normalError[kLevelCount] = {};
    };
    struct GpuTerrain {
        Ref<Terrain> terrain;
        const TerrainData* data = nullptr;
        uint64_t structureVersion = 0;
        uint64_t heightSerial = 0;
        uint64_t alphaSerial = 0;
        uint32_t vao = 0, vertexBuffer = 0, indexBuffer = 0, alphamap = 0;
        int chunks = 0;
        std::vector<IndexRange> ranges; ///< the grids: level * chunks + chunk
        std::vector<IndexRange> skirts; ///< (level * chunks + chunk) * 4 + edge
        std::vector<ChunkBox> boxes;    ///< per chunk
        std::vector<uint8_t> layers;    ///< per chunk: the layers its ground uses (LayersUsed)
        bool seen = false;
    };
    /// How a pass chooses levels: from the eye's distance (perspective) or from the size of
    /// a pixel on the ground (orthographic).
    struct LodView {
        bool orthographic = false;
        Vector3 eye;
        float metresPerPixel = 0;
        /// Perspective: the pixels one metre across the view covers one metre from the eye
        /// (0: levels by distance only).
        float pixelsPerMetre = 0;
    };
    /// Ranges of one terrain to draw, and what they add up to.
    struct Selection {
        int chunks = 0;
        int triangles = 0;
    };

    /// What a depth pass selects with: the main camera's levels of detail and how steeply
    /// the sun's rays rise.
    struct DepthView {
        LodView lod;
        bool hasCamera = false;
        float sunRise = 0;
    };
    DepthView DepthViewFor(const Vector3& sunDirection) const;
    /// Selects the chunks of `gpu` that can cast a shadow on the ground (see DrawDepth).
    Selection SelectDepth(const GpuTerrain& gpu, DepthView& depth, const Matrix4x4* cull);

    void Rebuild(GpuTerrain& gpu, const TerrainData& data);
    /// What working out one chunk needs of its own (one per thread).
    struct ChunkScratch {
        std::vector<float> vertices, heights;
        std::vector<int> columns, rows;
    };
    /// Works out a chunk's vertex block (kBlockVertices vertices into `block`) and its box and
    /// level errors in gpu.boxes; touches no GL, so chunks can be worked out side by side.
    static void PrepareChunk(GpuTerrain& gpu, const TerrainData& data, int chunk,
                             ChunkScratch& scratch, float* block);
    /// Works out the chunks and uploads their vertex blocks.
    void UploadChunks(GpuTerrain& gpu, const TerrainData& data, const std::vector<int>& chunks);
    void UploadAlphamap(GpuTerrain& gpu, const TerrainData& data);
    void Free(GpuTerrain& gpu);
    void SetModel(const GpuTerrain& gpu);
    /// Binds the alphamap and layer textures of a terrain and sets their uniforms on
    /// `program`.
    void BindLayers(const GpuTerrain& gpu, Terrain& terrain, uint32_t program,
                    const std::function<uint32_t(Texture2D*)>& textureId);
    /// Fills drawCounts_ / drawOffsets_ with the visible chunks of `gpu` at their levels
    /// (`cull` null: every chunk is visible), of those marked in `only` when it is given, and
    /// the skirts of their borders to chunks at another level or not drawn in this pass (the
    /// visible ones of those marked in `present`, or of all).
    Selection Select(const GpuTerrain& gpu, const Matrix4x4* cull, const LodView& lod,
                     const std::vector<uint8_t>* only = nullptr,
                     const std::vector<uint8_t>* present = nullptr);
    /// The first half of Select: the level of each chunk into chunkLevel_ (-1: not drawn).
    void PickLevels(const GpuTerrain& gpu, const Matrix4x4* cull, const LodView& lod,
                    const std::vector<uint8_t>* present);
    /// The second half: the ranges of the picked chunks marked in `only` (all when null).
    Selection Emit(const GpuTerrain& gpu, const std::vector<uint8_t>* only);
    /// Marks in casters_ the chunks of `gpu` that can shade the ground under a sun whose
    /// rays rise `sunRise` metres a metre back towards it.
    void MarkCasters(const GpuTerrain& gpu, float sunRise);
    /// Issues the selected ranges; returns the number of draw calls made.
    int Submit();

    std::unordered_map<const Terrain*, GpuTerrain> terrains_;
    std::vector<Terrain*> active_;
    /// The terrains of the world as last looked for (see Collect), in the world's order.
    std::vector<Ref<Terrain>> candidates_;
    const World* scannedWorld_ = nullptr;
    size_t scannedObjects_ = 0, scannedComponents_ = 0;
    int sinceScan_ = 0;
    static constexpr int kRescanFrames = 30;
    std::vector<int> changed_;
    std::vector<ChunkScratch> scratch_;
    std::vector<float> staging_;
    std::vector<int> pending_;
    std::vector<uint8_t> alphaPixels_;
    std::vector<int8_t> chunkLevel_;
    std::vector<uint8_t> touched_;
    std::vector<uint8_t> casters_;
    std::vector<uint8_t> chunkKind_;
    std::vector<uint8_t> ofKind_;
    std::vector<int> drawCounts_;
    std::vector<const void*> drawOffsets_;
    std::vector<int> columns_, rows_;
    uint64_t uploads_ = 0; ///< counts every upload of heights, for DepthSignature
    int multiDraw_ = -1;   ///< whether glMultiDrawElements is there (-1: not asked yet)
};

} // namespace platform
