/*
 * Turns the scene fields of a terrain into a TerrainData object and answers height queries in
 * world space. When the component is attached, `BuildFromFields` sizes the data, fills the heights
 * from the raw file or from `flatHeight`, then spreads the starting layer weights. The finished
 * object is put in `data_` as the last step. `SampleHeight` converts a world position to 0..1 map
 * coordinates and leaves the interpolation to the data.
 */
#include "platform/mesh/Terrain.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"

namespace platform {

GW_REFLECT(Terrain) {
    t.Field("heightmap", &Terrain::heightmap);
    t.Field("heightmapResolution", &Terrain::heightmapResolution);
    t.Field("size", &Terrain::size);
    t.Field("alphamapResolution", &Terrain::alphamapResolution);
    t.Field("alphamapLayers", &Terrain::alphamapLayers);
    t.Field("layerWeights", &Terrain::layerWeights);
    t.Field("flatHeight", &Terrain::flatHeight);
}

void Terrain::OnAttached() {
    // Data set in code before this point is kept, and the fields are then not used.
    if (!data_) BuildFromFields();
}

// Makes a new object each time, so holders of the earlier shared pointer keep the earlier data.
void Terrain::BuildFromFields() {
    auto data = std::make_shared<TerrainData>();
    data->name = GetName();
    data->SetHeightmapResolution(heightmapResolution);
    data->SetSize(size);
    data->SetAlphamapResolution(alphamapResolution, alphamapLayers);
    // Read back from the data, not from the field, because a refused resolution leaves the
    // previous one. A field value of 1 is refused and the 33 samples of a new TerrainData stay.
    int samples = data->heightmapResolution();
    // Filled with the flat height up front, so a missing, unreadable or wrongly sized file needs
    // no further handling.
    std::vector<float> heights(static_cast<size_t>(samples) * static_cast<size_t>(samples),
                               flatHeight);
    if (!heightmap.empty()) {
        std::string error;
        std::optional<std::string> text = Resources::LoadText(heightmap, &error);
        // Unsigned, so that bytes of 128 and above do not turn negative when combined below.
        std::vector<unsigned char> bytes;
        if (text) bytes.assign(text->begin(), text->end());
        if (!text) {
            Log::Warning("Terrain " + GetName() + ": cannot read heightmap " + heightmap +
                         (error.empty() ? "" : " (" + error + ")") + "; flat terrain used");
        } else if (bytes.size() != heights.size() * 2) {
            Log::Warning("Terrain " + GetName() + ": heightmap " + heightmap + " has " +
                         std::to_string(bytes.size()) + " bytes, expected " +
                         std::to_string(heights.size() * 2) + " for " + std::to_string(samples) +
                         " x " + std::to_string(samples) + " 16-bit samples; flat terrain used");
        } else {
            // The low byte comes first: bytes 0 and 128 give 128 * 256 = 32768, and 32768 / 65535
            // is about 0.5.
            for (size_t i = 0; i < heights.size(); ++i)
                heights[i] = static_cast<float>(bytes[2 * i] | (bytes[2 * i + 1] << 8)) / 65535.0f;
        }
    }
    data->SetHeights(0, 0, samples, samples, heights.data());
    if (!layerWeights.empty()) {
        int layers = data->alphamapLayers(), cells = data->alphamapResolution();
        // `SetAlphamaps` demands exactly one weight per layer, so missing weights are 0 and
        // surplus ones are ignored.
        std::vector<float> cell(static_cast<size_t>(layers), 0.0f);
        for (int i = 0; i < layers && i < static_cast<int>(layerWeights.size()); ++i)
            cell[i] = layerWeights[i];
        AlphaRect all(static_cast<size_t>(cells),
                      std::vector<std::vector<float>>(static_cast<size_t>(cells), cell));
        data->SetAlphamaps(0, 0, all);
    }
    data_ = std::move(data);
}

Vector3 Terrain::GetPosition() const { return transform()->position(); }

float Terrain::SampleHeight(const Vector3& worldPosition) const {
    if (!data_) return 0;
    // Only the position is subtracted. With a width of 1000, a local x of 250 becomes 0.25; points
    // beyond the edge get the height at the edge, as the interpolation clamps to 0..1.
    Vector3 local = worldPosition - GetPosition();
    Vector3 extent = data_->size();
    return data_->GetInterpolatedHeight(local.x / extent.x, local.z / extent.z);
}

} // namespace platform
