/*
 * Collects recent log lines and draws a debug window with render statistics, those lines and a
 * tree of the active scene's objects. The constructor hooks two callbacks: a log listener that
 * fills a bounded queue, and a UI overlay callback that calls Draw while the overlay is visible.
 * The queue is shared between them under logLock_. Draw walks the scene from its roots through
 * InspectObject, which gets the text of each opened component from FieldLines.
 */
#include "platform/gl/DebugOverlay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/Utf8.h"
#include "platform/core/World.h"
#include "platform/render/GraphicsOptions.h"
#include "platform/render/Renderer.h"
#include "platform/ui/UiContext.h"

#include <imgui.h>
#include <nlohmann/json.hpp>

namespace platform {

DebugOverlay::DebugOverlay() {
    logListener_ = Log::AddListener([this](const LogEntry& entry) {
        std::lock_guard guard(logLock_);
        // Cleaned on the way in, so that readers of the queue need no further check.
        logTail_.push_back(std::string(Log::LevelName(entry.level)) + ": " +
                           Utf8::Valid(entry.text));
        while (logTail_.size() > kLogLines)
            logTail_.pop_front();
    });
    overlayId_ = UiContext::Get().AddOverlay([this] {
        if (visible_) Draw();
    });
}

DebugOverlay::~DebugOverlay() {
    // Both callbacks capture this, so they are unregistered here, before the members they use are
    // destroyed.
    Log::RemoveListener(logListener_);
    UiContext::Get().RemoveOverlay(overlayId_);
}

std::deque<std::string> DebugOverlay::logTail() const {
    // The copy is made under the lock, so the caller can walk it while new lines arrive.
    std::lock_guard guard(logLock_);
    return logTail_;
}

std::vector<std::string> DebugOverlay::FieldLines(const Object& object) {
    std::vector<std::string> lines;
    Json fields = object.GetType().WriteFields(object);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        // A text from a file in another encoding is not UTF-8; the JSON writer would throw
        // on it, so such bytes show as replacement characters.
        std::string value = it.value().dump(-1, ' ', false, Json::error_handler_t::replace);
        if (value.size() > kFieldWidth) {
            // Leaves room for the three dots: a 100-byte value keeps bytes 0 to 76 and comes out
            // 80 bytes long. If byte 77 continues a character, the cut moves back to that
            // character's first byte and the line is a little shorter.
            size_t cut = kFieldWidth - 3;
            // Cut at a character boundary, not inside a multi-byte character.
            while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
                --cut;
            value = value.substr(0, cut) + "...";
        }
        lines.push_back(Utf8::Valid(it.key()) + ": " + value);
    }
    return lines;
}

namespace {

// Draws one object and, while its node is open, its components and then its children by recursion;
// a closed node reads none of them. The address pushed as ID keeps nodes apart, since all share
// the label "object", and keeps a node open when its object is renamed.
void InspectObject(GameObject& object) {
    ImGui::PushID(&object);
    bool open = ImGui::TreeNode("object", "%s%s", Utf8::Valid(object.name).c_str(),
                                object.activeInHierarchy() ? "" : "  (inactive)");
    if (open) {
        Vector3 p = object.transform()->position();
        ImGui::Text("position %.2f %.2f %.2f", p.x, p.y, p.z);
        for (const auto& component : object.components()) {
            // The transform is left out because its position is shown above and its children
            // follow below.
            if (!component || component.get() == object.transform()) continue;
            const TypeInfo& type = component->GetType();
            if (ImGui::TreeNode(component.get(), "%s", type.name.c_str())) {
                for (const std::string& line : DebugOverlay::FieldLines(*component))
                    ImGui::TextUnformatted(line.c_str());
                ImGui::TreePop();
            }
        }
        Transform* t = object.transform();
        for (int i = 0; i < t->childCount(); ++i)
            InspectObject(*t->GetChild(i)->gameObject());
        ImGui::TreePop();
    }
    ImGui::PopID();
}

} // namespace

void DebugOverlay::Draw() {
    ImGui::SetNextWindowPos(ImVec2(12, 12), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(460, 560), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (!ImGui::Begin("Debug (F3)")) {
        // ImGui wants End for every Begin, even when Begin returns false for a collapsed window.
        ImGui::End();
        return;
    }
    // The UI's atlas is rasterised large for crisp canvas text; the overlay wants small print.
    ImGui::SetWindowFontScale(0.55f);
    if (Renderer* renderer = Renderer::Current()) {
        const RenderStats& stats = renderer->stats();
        float ms = stats.frameMilliseconds;
        // 20 ms shows as 50 fps; a frame time of zero shows 0 instead of dividing by it.
        ImGui::Text("Frame %.2f ms (%.0f fps)", ms, ms > 0 ? 1000.0f / ms : 0.0f);
        ImGui::Text("Draw calls %d, batches %d, renderers %d", stats.drawCalls, stats.batches,
                    stats.renderers);
        ImGui::Text("Triangles %d", stats.triangles);
        const GraphicsOptions& options = graphicsOptions();
        ImGui::Text("Shadows %s (map %s), scale %.2f, view %.0f m",
                    EnumToString(options.shadows).c_str(), stats.shadowMapsDrawn ? "drawn" : "kept",
                    options.renderScale, options.viewDistance);
        // Timing the passes waits for each one's drawing, so it runs only while shown.
        bool timing = renderer->passTiming();
        if (ImGui::Checkbox("Time the passes", &timing)) renderer->SetPassTiming(timing);
        if (timing)
            for (int pass = 0; pass < static_cast<int>(RenderPass::Count); ++pass)
                ImGui::Text("  %-8s %6.2f ms", RenderStats::PassName(static_cast<RenderPass>(pass)),
                            stats.passMilliseconds[pass]);
    }
    if (ImGui::CollapsingHeader("Log", ImGuiTreeNodeFlags_DefaultOpen)) {
        // The log listener takes this same non-recursive mutex, so nothing in this block may log.
        std::lock_guard guard(logLock_);
        for (const std::string& line : logTail_)
            ImGui::TextWrapped("%s", line.c_str());
    }
    // Without a current world the test stops before the header is drawn. Objects in
    // dontDestroyScene are not asked for here.
    if (World* world = World::CurrentOrNull();
        world && ImGui::CollapsingHeader("Objects", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (GameObject* root : world->activeScene().GetRootGameObjects())
            if (root) InspectObject(*root);
    }
    ImGui::End();
}

} // namespace platform
