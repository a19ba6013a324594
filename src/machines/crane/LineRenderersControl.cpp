/*
 * Draws straight two-point lines between pairs of transforms and refreshes them every frame, so
 * they follow anchors that move. ParseTransforms builds the pairs by searching the object's own
 * subtree by name, and Update only reads the resulting list. Both lean on the order in which Walk
 * visits the hierarchy, since that order decides which objects become anchors.
 */
#include "machines/crane/LineRenderersControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/render/LineRenderer.h"

namespace Construction {

namespace {

/// The subtree below `root` (root itself first), depth first in child order.
void Walk(platform::Transform* root, std::vector<platform::Transform*>& out) {
    // Adding the parent before its children puts `root` at index 0. A root with children A and B,
    // where A has a child A1, gives root, A, A1, B. `root` must not be null.
    out.push_back(root);
    for (int i = 0; i < root->childCount(); ++i)
        Walk(root->GetChild(i), out);
}

} // namespace

void MyLine::Reflect(platform::TypeBuilder<MyLine>& t) {
    t.Field("startAnchor", &MyLine::startAnchor);
    t.Field("endAnchor", &MyLine::endAnchor);
    t.Field("renderer", &MyLine::renderer);
}

GW_REFLECT(LineRenderersControl) {
    t.Field("lineList", &LineRenderersControl::lineList);
    t.Field("NameToParse", &LineRenderersControl::NameToParse);
    t.Method("ParseTransforms", &LineRenderersControl::ParseTransforms);
}

void LineRenderersControl::ParseTransforms() {
    std::vector<platform::Transform*> all;
    // This object is in the list too, so it can carry a line itself if its name matches.
    Walk(transform(), all);
    for (platform::Transform* candidate : all) {
        if (candidate->gameObject()->name.find(NameToParse) == std::string::npos) continue;
        std::vector<platform::Transform*> below;
        Walk(candidate, below);
        if (below.size() < 3) { // the candidate itself and two anchors
            platform::Log::Warning("LineRenderersControl " + GetName() + ": " +
                                   candidate->gameObject()->name +
                                   " needs two objects below it to anchor its line");
            continue;
        }
        MyLine line;
        // Index 0 is the candidate. The anchors are the next two in depth-first order, not
        // necessarily two children: if the first child has a child of its own, that grandchild is
        // the end anchor.
        line.startAnchor = below[1];
        line.endAnchor = below[2];
        // May find no renderer; the line is still stored, and Update passes over it.
        line.renderer = candidate->gameObject()->GetComponent<platform::LineRenderer>();
        // Appends without clearing, so lines from scene data stay, and a second call adds the same
        // lines again.
        lineList.push_back(line);
    }
}

void LineRenderersControl::Update() {
    for (const MyLine& line : lineList) {
        platform::LineRenderer* renderer = line.renderer.get();
        const platform::Transform* start = line.startAnchor.get();
        const platform::Transform* end = line.endAnchor.get();
        if (!renderer || !start || !end) continue; // a line whose parts are gone is skipped
        // A renderer set up with another point count would draw nothing or a stray tail.
        if (renderer->positionCount() != 2) renderer->SetPositionCount(2);
        // Uses position() rather than localPosition(), because the two anchors may have different
        // parents.
        renderer->SetPosition(0, start->position());
        renderer->SetPosition(1, end->position());
    }
}

} // namespace Construction
