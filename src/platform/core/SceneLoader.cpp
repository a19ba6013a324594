/*
 * Turns scene and template JSON into a staged object tree, and copies existing trees. A Builder
 * holds the growing tree and walks the entries recursively, while a FileScope per file collects
 * ids and references and resolves them once that file is built, so a reference may name an object
 * that comes later. Errors inside the builder travel as a thrown BuildError, which the public
 * functions turn into the error text of a LoadResult. The tree moves into the result only after
 * everything has succeeded, so a failed build returns no partial tree. Clone reads no JSON: it
 * copies objects and components first and their fields afterwards.
 */
#include "platform/core/SceneLoader.h"

#include "platform/core/Behaviour.h"
#include "platform/core/FieldJson.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

#include <map>
#include <set>

namespace platform {

namespace {

/// A failed build: the message is complete, the loader only passes it up.
struct BuildError {
    std::string message;
};

/// References of one file, resolved when the file is complete. Ids are local to their file:
/// a template instantiated inside a scene has its own.
class FileScope final : public LoadContext {
public:
    explicit FileScope(std::string fileName) : file(std::move(fileName)) {}

    // Called while a field is being read, when the target may not exist yet. The current location
    // is stored with the reference, because by the time Resolve runs that member holds the
    // location of the last field read.
    void AddReference(const std::string& id, Resolver resolve) override {
        references.push_back({id, std::move(resolve), location});
    }

    // Does not return, so callers can go on to use a value they have just checked without an else
    // branch. An empty path, as for an entry at the top level of a scene, is shown as "(file)".
    [[noreturn]] void Fail(const std::string& where, const std::string& message) const {
        throw BuildError{file + ": " + (where.empty() ? std::string("(file)") : where) + ": " +
                         message};
    }

    // Must run after the last object of the file is built. It stops at the first reference that
    // has no matching id or whose resolver returns an error, and reports the place where that
    // reference was read.
    void Resolve() {
        for (auto& reference : references) {
            auto found = ids.find(reference.id);
            if (found == ids.end()) Fail(reference.location, "dangling reference #" + reference.id);
            if (auto error = reference.resolve(found->second)) Fail(reference.location, *error);
        }
        references.clear();
    }

    struct Reference {
        std::string id;
        Resolver resolve;
        std::string location;
    };
    std::string file;
    std::string location; ///< object path and field being read, for reference errors
    std::map<std::string, GameObject*> ids;
    std::vector<Reference> references;
};

/// Deepest object tree a scene or template may build, templates inside templates included.
/// Real content stays near ten levels; the limit keeps a broken file from building a tree
/// that the code walking transforms could not get through.
constexpr int MAX_OBJECT_DEPTH = 64;

// The static lives inside a function and is handed out by reference, so it is initialised on first
// use and SetModelBuilder can assign through it even from another file's static initialisation.
SceneLoader::ModelBuilder& TheModelBuilder() {
    static SceneLoader::ModelBuilder builder = nullptr;
    return builder;
}

// State of one build, shared by the scene file and the templates nested in it. It is not reset
// after an exception: templateStack and childDepth may be left unbalanced, so a Builder is used
// for one build and then dropped.
class Builder {
public:
    StagedTree tree;
    std::vector<std::string> templateStack;

    // Chooses by key: "template" is tested before "node", and an entry with neither makes a new
    // object. The object is created and attached to its parent before its keys are applied, so its
    // own children can attach to it in turn.
    GameObject* BuildObject(const Json& node, FileScope& scope, GameObject* parent,
                            const std::string& parentPath) {
        if (!node.is_object()) scope.Fail(parentPath, "an object entry must be a JSON object");
        if (node.contains("template")) return BuildTemplateEntry(node, scope, parent, parentPath);
        if (node.contains("node")) return BuildNodeEntry(node, scope, parent, parentPath);

        std::string name = "GameObject";
        if (auto it = node.find("name"); it != node.end()) {
            if (!it->is_string()) scope.Fail(parentPath, "\"name\" must be a string");
            name = it->get<std::string>();
        }
        GameObject* object = NewObject(name, parent);
        ApplyEntry(object, node, scope, parentPath, false);
        return object;
    }

    // templateStack holds the files being built right now, not those already finished. A template
    // may therefore appear many times side by side, but a chain such as a.json to b.json to a.json
    // is stopped at the second a.json.
    GameObject* BuildTemplateRoot(const Json& root, const std::string& file, GameObject* parent,
                                  const std::string& parentPath) {
        if (std::find(templateStack.begin(), templateStack.end(), file) != templateStack.end())
            throw BuildError{file + ": template includes itself"};
        templateStack.push_back(file);
        FileScope scope(file);
        GameObject* object = BuildObject(root, scope, parent, parentPath);
        // The template's references are resolved before control returns to the including file, so
        // they can name only ids of the template itself, and its ids stay unknown to the file
        // around it.
        scope.Resolve();
        templateStack.pop_back();
        return object;
    }

private:
    int childDepth = 0; ///< levels of children around the object being built, all files
    /// The model file each object built from a model (and each object carrying one) came
    /// from, for node lookups and their errors.
    std::map<const GameObject*, std::string> modelOf;

    void BuildModel(GameObject* object, const Json& value, FileScope& scope,
                    const std::string& path) {
        if (!value.is_string() || value.get<std::string>().empty())
            scope.Fail(path, "\"model\" must be a content path");
        const std::string model = value.get<std::string>();
        if (!TheModelBuilder())
            scope.Fail(path, "cannot load model " + model + ": no model loader");
        // Remembering the count before the call marks which objects the model builder appended.
        // With 3 objects staged before and 8 after, entries 3 to 7 are recorded as nodes of this
        // model.
        size_t first = tree.objects.size();
        if (auto error = TheModelBuilder()(model, *object, tree)) scope.Fail(path, *error);
        // The object carrying the model is recorded as well, because BuildNodeEntry looks up the
        // parent of a node entry here.
        modelOf[object] = model;
        for (size_t i = first; i < tree.objects.size(); ++i)
            modelOf[tree.objects[i].get()] = model;
    }

    /// An entry naming a node of a model already built under the parent.
    GameObject* BuildNodeEntry(const Json& node, FileScope& scope, GameObject* parent,
                               const std::string& parentPath) {
        const Json& value = node["node"];
        if (!value.is_string() || value.get<std::string>().empty())
            scope.Fail(parentPath, "\"node\" must be a node path such as \"Body/Tower\"");
        const std::string nodePath = value.get<std::string>();
        if (node.contains("name"))
            scope.Fail(parentPath, "node \"" + nodePath + "\": a node keeps its model's name");
        // A node entry at the top level has no parent, which is treated like a parent without a
        // model.
        auto model = parent ? modelOf.find(parent) : modelOf.end();
        if (model == modelOf.end())
            scope.Fail(parentPath, "node \"" + nodePath + "\": the parent has no model");
        Transform* found = parent->transform()->Find(nodePath);
        // Find searches all children by name, including those added by earlier entries, so the hit
        // must also be recorded as built from a model.
        if (!found || !modelOf.count(found->gameObject()))
            scope.Fail(parentPath, "node \"" + nodePath + "\" is not in model " + model->second);
        GameObject* object = found->gameObject();
        // The entry's path is the node's full path, so errors below it name the node.
        std::vector<std::string> between;
        // Walking up gives the names from the inside out, so they are appended in reverse. For the
        // node "Body/Tower" under "Tank", the list holds "Body", nodeParent becomes "Tank/Body",
        // and ApplyEntry adds the object's own name to give "Tank/Body/Tower".
        for (Transform* t = found->parent(); t && t != parent->transform(); t = t->parent())
            between.push_back(t->gameObject()->name);
        std::string nodeParent = parentPath;
        for (auto name = between.rbegin(); name != between.rend(); ++name)
            nodeParent += (nodeParent.empty() ? "" : "/") + *name;
        ApplyEntry(object, node, scope, nodeParent, true);
        return object;
    }

    // The staged tree owns each object through a unique_ptr; the pointers in roots and the one
    // returned only refer to it. Objects with a parent are not listed in roots.
    GameObject* NewObject(const std::string& name, GameObject* parent) {
        tree.objects.push_back(std::make_unique<GameObject>(name));
        GameObject* object = tree.objects.back().get();
        if (parent) {
            object->transform()->SetParent(parent->transform(), false);
        } else {
            tree.roots.push_back(object);
        }
        return object;
    }

    // Returns false for a key it does not know, leaving the error to the caller. A known key with
    // a bad value throws instead.
    bool ApplyObjectKey(GameObject* object, const std::string& key, const Json& value,
                        FileScope& scope, const std::string& path) {
        if (key == "id") {
            if (!value.is_string() || value.get<std::string>().empty())
                scope.Fail(path, "\"id\" must be a non-empty string");
            // Ids go into the scope of the file that holds the entry. An id on a template entry
            // thus names the template's root for the including file, even if the template gives
            // that same object an id of its own.
            if (!scope.ids.emplace(value.get<std::string>(), object).second)
                scope.Fail(path, "id \"" + value.get<std::string>() + "\" is used twice");
        } else if (key == "tag") {
            if (!value.is_string()) scope.Fail(path, "\"tag\" must be a string");
            object->tag = value.get<std::string>();
        } else if (key == "active") {
            if (!value.is_boolean()) scope.Fail(path, "\"active\" must be true or false");
            object->SetActive(value.get<bool>());
        } else if (key == "layer") {
            if (!value.is_number_integer()) scope.Fail(path, "\"layer\" must be a whole number");
            if (auto error = detail::ReadInteger(object->layer, value))
                scope.Fail(path, "\"layer\": " + *error);
        } else if (key == "transform") {
            ApplyTransform(object->transform(), value, scope, path);
        } else if (key == "name") {
            // Reached only for template entries, through BuildTemplateEntry, since ApplyEntry
            // skips this key and plain objects get their name on creation.
            if (!value.is_string()) scope.Fail(path, "\"name\" must be a string");
            object->name = value.get<std::string>();
        } else {
            return false;
        }
        return true;
    }

    // Only the keys present are written, so an entry that overrides a template or node keeps the
    // other values. "euler" and "rotation" both set the local rotation; if both are given, the one
    // iterated later wins.
    void ApplyTransform(Transform* transform, const Json& value, FileScope& scope,
                        const std::string& path) {
        if (!value.is_object()) scope.Fail(path, "\"transform\" must be an object");
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string& key = it.key();
            std::string where = path + ": transform." + key;
            if (key == "position" || key == "scale" || key == "euler") {
                Vector3 v;
                if (auto error = FieldTraits<Vector3>::Read(v, it.value(), scope))
                    throw BuildError{scope.file + ": " + where + ": " + *error};
                if (key == "position") transform->SetLocalPosition(v);
                if (key == "scale") transform->SetLocalScale(v);
                if (key == "euler") transform->SetLocalEulerAngles(v);
            } else if (key == "rotation") {
                Quaternion q;
                if (auto error = FieldTraits<Quaternion>::Read(q, it.value(), scope))
                    throw BuildError{scope.file + ": " + where + ": " + *error};
                transform->SetLocalRotation(q);
            } else {
                throw BuildError{scope.file + ": " + where + ": unknown key"};
            }
        }
    }

    void ApplyComponents(GameObject* object, const Json& list, FileScope& scope,
                         const std::string& path, bool overrideExisting) {
        if (!list.is_array()) scope.Fail(path, "\"components\" must be an array");
        for (const Json& entry : list) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                scope.Fail(path, "a component entry needs \"type\"");
            std::string typeName = entry["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::Find(typeName);
            if (!type || !type->isComponent)
                scope.Fail(path, "unknown component type \"" + typeName + "\"");
            if (type == &Transform::StaticType())
                scope.Fail(path, "Transform is set with the \"transform\" key");
            // Plain objects get a new component for each entry, so two entries of one type make
            // two components. For template and node entries a component already on the object is
            // reused, and one is created only if the lookup finds none.
            Component* component = overrideExisting ? object->GetComponent(*type) : nullptr;
            if (!component) {
                if (!type->create) scope.Fail(path, typeName + " cannot be created (abstract)");
                component = object->AttachComponent(
                    std::unique_ptr<Component>(static_cast<Component*>(type->create())));
            }
            for (auto it = entry.begin(); it != entry.end(); ++it) {
                if (it.key() == "type") continue;
                const TypeInfo* declaring = nullptr;
                // FindField also reports the type that declares the field, which can be a base of
                // the component's type. The component pointer is cast to that declaring type
                // before the field is read.
                const FieldInfo* field = type->FindField(it.key(), &declaring);
                std::string where = path + ": " + typeName + "." + it.key();
                if (!field) scope.Fail(path, typeName + " has no field \"" + it.key() + "\"");
                // Has to be set before the read, since reading a reference field calls
                // AddReference, which stores this text for a later error.
                scope.location = where;
                if (auto error = field->read(declaring->cast(component), it.value(), scope))
                    throw BuildError{scope.file + ": " + where + ": " + *error};
            }
        }
    }

    GameObject* BuildTemplateEntry(const Json& node, FileScope& scope, GameObject* parent,
                                   const std::string& parentPath) {
        const Json& source = node["template"];
        if (!source.is_string()) scope.Fail(parentPath, "\"template\" must be a content path");
        std::string error;
        Template* nested = Resources::LoadTemplate(source.get<std::string>(), &error);
        if (!nested) scope.Fail(parentPath, error);
        // The template is complete, with its own references resolved, before any override from
        // this entry is applied. Errors inside it name the template's file, whereas errors in the
        // overrides name the file of this entry.
        GameObject* object = BuildTemplateRoot(*nested->data, nested->path, parent, parentPath);
        // The new name goes on first because ApplyEntry builds its error path from the object's
        // name and does not handle "name" itself.
        if (auto it = node.find("name"); it != node.end())
            ApplyObjectKey(object, "name", *it, scope, parentPath);
        ApplyEntry(object, node, scope, parentPath, true);
        return object;
    }

    /// The keys of an object entry after its name: object keys, then components (which
    /// override the template root's of the same type in a template entry), then children.
    void ApplyEntry(GameObject* object, const Json& node, FileScope& scope,
                    const std::string& parentPath, bool isTemplateEntry) {
        std::string path = parentPath.empty() ? object->name : parentPath + "/" + object->name;
        // The model comes before the other keys because child entries with "node" look up objects
        // that it creates.
        if (auto it = node.find("model"); it != node.end()) BuildModel(object, *it, scope, path);
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string& key = it.key();
            // These keys are handled elsewhere: before this call, just above, or below in a fixed
            // order. Whatever else ApplyObjectKey does not know is an error, so a misspelt key is
            // not silently ignored.
            if (key == "template" || key == "name" || key == "components" || key == "children" ||
                key == "model" || key == "node")
                continue;
            if (!ApplyObjectKey(object, key, it.value(), scope, path))
                scope.Fail(path, "unknown key \"" + key + "\"");
        }
        if (auto it = node.find("components"); it != node.end())
            ApplyComponents(object, *it, scope, path, isTemplateEntry);
        if (auto it = node.find("children"); it != node.end()) {
            if (!it->is_array()) scope.Fail(path, "\"children\" must be an array");
            // Counts nested "children" lists, not objects: siblings share one level. A 64th list
            // inside one another is accepted and a 65th fails, and lists inside nested templates
            // add to the same count.
            if (++childDepth > MAX_OBJECT_DEPTH)
                scope.Fail(path, "objects are nested deeper than " +
                                     std::to_string(MAX_OBJECT_DEPTH) + " levels");
            for (const Json& child : *it)
                BuildObject(child, scope, object, path);
            --childDepth;
        }
    }
};

} // namespace

void SceneLoader::SetModelBuilder(ModelBuilder builder) { TheModelBuilder() = builder; }

LoadResult SceneLoader::LoadSceneFile(const std::string& contentPath) {
    LoadResult result;
    std::string error;
    const Json* scene = Resources::LoadJson(contentPath, &error);
    if (!scene) {
        result.error = "Cannot load scene " + contentPath + ": " + error;
        return result;
    }
    return BuildScene(*scene, contentPath);
}

LoadResult SceneLoader::BuildScene(const Json& scene, const std::string& file) {
    LoadResult result;
    Builder builder;
    try {
        if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
            throw BuildError{file + ": a scene is {\"objects\": [...]}"};
        for (auto it = scene.begin(); it != scene.end(); ++it)
            if (it.key() != "objects" && it.key() != "name")
                throw BuildError{file + ": unknown key \"" + it.key() + "\""};
        FileScope scope(file);
        // With the scene file on the stack too, a template entry that leads back to the same path
        // is reported as including itself.
        builder.templateStack.push_back(file);
        for (const Json& object : scene["objects"])
            builder.BuildObject(object, scope, nullptr, "");
        // Runs once after all root objects, so objects under different roots can refer to each
        // other in either direction.
        scope.Resolve();
    } catch (const BuildError& failure) {
        result.error = failure.message;
        return result;
    }
    result.tree = std::move(builder.tree);
    return result;
}

LoadResult SceneLoader::BuildTemplate(const Template& source) {
    LoadResult result;
    Builder builder;
    try {
        GameObject* root = builder.BuildTemplateRoot(*source.data, source.path, nullptr, "");
        // Added after the build, so error paths show the name as written in the template.
        root->name += "(Clone)";
    } catch (const BuildError& failure) {
        result.error = failure.message;
        return result;
    }
    result.tree = std::move(builder.tree);
    return result;
}

// Works in two passes. The first creates every object and component and records original-to-copy
// pairs in remap; the second copies the fields. If component A on the first child refers to
// component B on the second, B's copy is already in remap when A's fields are copied.
LoadResult SceneLoader::Clone(const GameObject& original) {
    LoadResult result;
    RemapTable remap;
    std::vector<std::pair<const Component*, Component*>> copies;

    // A std::function rather than a plain lambda, since the body has to call itself for the
    // children.
    std::function<GameObject*(const GameObject&, GameObject*)> copyObject =
        [&](const GameObject& source, GameObject* parent) {
            result.tree.objects.push_back(std::make_unique<GameObject>(source.name));
            GameObject* copy = result.tree.objects.back().get();
            copy->tag = source.tag;
            copy->layer = source.layer;
            copy->SetActive(source.activeSelf());
            Transform* from = source.transform();
            Transform* to = copy->transform();
            to->SetLocalPosition(from->localPosition());
            to->SetLocalRotation(from->localRotation());
            to->SetLocalScale(from->localScale());
            // Passing false keeps the local values copied just above; true would recompute them
            // from the world pose.
            if (parent) to->SetParent(parent->transform(), false);
            remap[&source] = copy;
            remap[from] = to;
            for (const auto& component : source.components()) {
                // The new object already has its own transform, so only its values are copied.
                // Components and children waiting to be destroyed are left out and get no entry in
                // remap.
                if (component.get() == from || component->IsDestroyPending()) continue;
                const TypeInfo& type = component->GetType();
                if (!type.create) continue;
                Component* made = copy->AttachComponent(
                    std::unique_ptr<Component>(static_cast<Component*>(type.create())));
                if (auto* behaviour = dynamic_cast<const Behaviour*>(component.get()))
                    static_cast<Behaviour*>(made)->SetEnabled(behaviour->enabled());
                remap[component.get()] = made;
                copies.emplace_back(component.get(), made);
            }
            for (Transform* child : from->children())
                if (!child->gameObject()->IsDestroyPending())
                    copyObject(*child->gameObject(), copy);
            return copy;
        };

    // The copy starts without a parent, even if the original has one, and keeps its local values.
    // An original at local (1,0,0) under a parent at (5,0,0) gives a copy at world (1,0,0).
    GameObject* root = copyObject(original, nullptr);
    root->name += "(Clone)";
    result.tree.roots.push_back(root);
    for (auto& [source, copy] : copies)
        source->GetType().CopyFields(*source, *copy, remap);
    return result;
}

} // namespace platform
