#pragma once

#include "platform/core/Reflection.h"
#include "platform/core/World.h"

#include <optional>
#include <string>

namespace platform {

class Template;

/// The result of building objects: a staged tree, or one error line naming the file, the
/// object path in the tree and the field.
struct LoadResult {
    StagedTree tree;
    std::string error;
    bool ok() const { return error.empty(); }
};

/// Builds object trees from scene and template files, and copies live trees.
///
/// Scene file: { "objects": [ object, ... ] }. Object:
///   { "name": "...", "id": "...", "tag": "...", "active": true, "layer": 0,
///     "transform": { "position": [x,y,z], "euler": [x,y,z] | "rotation": [x,y,z,w],
///                    "scale": [x,y,z] },
///     "components": [ { "type": "Car", "field": value, ... } ],
///     "children": [ object | { "template": "templates/x.json", overrides... } ] }
/// A template entry takes name, id, tag, active, layer and transform from the entry; entry
/// components set fields of the template root's component of that type (or add one); entry
/// children are added under the template root.
///
/// Models: an object with `"model": "models/x.glb"` gets the model's nodes as children (one
/// object per node, with its mesh and material). A child entry `{ "node": "Body/Tower", ... }`
/// names such a node by its path below the entry's parent instead of making a new object; its
/// id, tag, active, layer, transform, components (which set fields of the node's component of
/// that type, or add one) and children apply to the node.
class SceneLoader {
public:
    /// Builds the nodes of a model file under `root`, appending every new object to `tree`
    /// (parents first, not as roots). Returns an error line naming the file, or nullopt.
    using ModelBuilder = std::optional<std::string> (*)(const std::string& contentPath,
                                                        GameObject& root, StagedTree& tree);
    /// Set by the model module when it is linked; without it "model" keys are an error.
    static void SetModelBuilder(ModelBuilder builder);

    static LoadResult LoadSceneFile(const std::string& contentPath);
    static LoadResult BuildScene(const Json& scene, const std::string& file);
    static LoadResult BuildTemplate(const Template& source);
    /// A copy of a live (or staged) tree; references into the tree point at the copy.
    static LoadResult Clone(const GameObject& original);
};

} // namespace platform
