#pragma once

#include "platform/core/World.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GameObject;
class Mesh;

/// One drawn piece of a model node: a mesh with the material it is drawn with.
struct ModelPart {
    Mesh* mesh = nullptr;
    Material material;
};

/// A node of a model: its name, parent (an index into Model::nodes, -1 for a top node) and
/// local pose in the game's axes (x right, y up, z forward).
struct ModelNode {
    std::string name;
    int parent = -1;
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    Vector3 scale = Vector3(1, 1, 1);
    std::vector<ModelPart> parts;
};

/// A loaded model: nodes in order, parents before children. Its meshes are shared by every
/// object built from it and live as long as the cache.
struct Model {
    std::string path;
    std::vector<ModelNode> nodes;
    int triangleCount = 0;
};

/// Loads binary glTF 2.0 files (.glb) from the content folder and builds scene objects from
/// them. glTF is right-handed; the game's axes are left-handed with the same up and forward,
/// so x is mirrored: positions and normals negate x, rotations negate their y and z parts,
/// and each triangle's last two indices swap (glTF's front faces are counter-clockwise, the
/// game's clockwise, and the mirror alone does not change how a face is seen).
///
/// Materials: base colour (with its alpha), metallic and roughness factors and the emissive
/// colour are copied; alpha mode BLEND makes the material transparent; an emissive material
/// is drawn unlit in its emissive colour, so lamps glow at night and in shadow.
class ModelLoader {
public:
    /// The model at a content path, loaded on first use and cached by file (read again when
    /// the file's size or time changes); null with an error line naming the file for a
    /// missing or malformed file.
    static const Model* Load(std::string_view contentPath, std::string* error = nullptr);
    /// Builds one object per node under `root` (first part's mesh and renderer on the node,
    /// further parts on children named "<node>.<n>") and appends them to `tree`.
    static std::optional<std::string> Build(const std::string& contentPath, GameObject& root,
                                            StagedTree& tree);
    /// Forgets every loaded model (their meshes are released).
    static void ClearCache();
};

} // namespace platform
