#pragma once

#include "platform/render/ImageFile.h"

#include <string>

namespace platform {

class RenderTexture;
class World;

/// The parts of a frame's drawing that the pass timings tell apart.
enum class RenderPass { Shadows, Sky, Meshes, Terrain, Effects, Ui, Count };

/// Counts of the last frame drawn (shown on the debug overlay).
struct RenderStats {
    int drawCalls = 0; ///< GPU draw commands, UI included
    int batches = 0;   ///< groups of meshes with the same mesh and material
    int renderers = 0; ///< mesh renderers and terrain chunks drawn
    int triangles = 0;
    int shadowMapsDrawn = 0;     ///< shadow maps drawn anew (0 when the kept one served)
    float frameMilliseconds = 0; ///< CPU time of the last frame, game and drawing
    /// Time of each pass in the last frame, drawing finished (ms); zero unless timed.
    float passMilliseconds[static_cast<int>(RenderPass::Count)] = {};

    static const char* PassName(RenderPass pass);
};

/// Draws the world: every enabled camera in depth order, then the UI draw data. The window
/// run uses the OpenGL renderer; headless runs use NullRenderer, which draws nothing.
class Renderer {
public:
    virtual ~Renderer();

    /// True for the renderer of headless runs (nothing is drawn, nothing can be read back).
    virtual bool isHeadless() const = 0;
    /// Draws one frame of the world into the window's back buffer and the cameras' targets.
    virtual void Render(World& world) = 0;
    /// The last frame drawn to the screen, top row first; false when there is none.
    virtual bool ReadScreen(Bitmap& out) = 0;
    /// The last picture drawn into a render texture; false when there is none.
    virtual bool ReadRenderTexture(const RenderTexture& texture, Bitmap& out) = 0;

    const RenderStats& stats() const { return stats_; }
    void SetFrameMilliseconds(float milliseconds) { stats_.frameMilliseconds = milliseconds; }
    /// Times each pass of the following frames. The drawing of a pass is waited for before
    /// the next starts, which itself slows the frame: for finding where the time goes, not
    /// for measuring the frame rate.
    void SetPassTiming(bool on) { passTiming_ = on; }
    bool passTiming() const { return passTiming_; }

    /// Writes the last frame as a PNG file; false with one error line when it cannot.
    bool SaveScreenshot(const std::string& file);

    /// The renderer of the running game (null before the executable sets one).
    static Renderer* Current();
    static void SetCurrent(Renderer* renderer);

protected:
    RenderStats stats_;
    bool passTiming_ = false;
};

/// The renderer of headless runs: draws nothing and reads back nothing.
class NullRenderer final : public Renderer {
public:
    bool isHeadless() const override { return true; }
    void Render(World&) override {}
    bool ReadScreen(Bitmap&) override { return false; }
    bool ReadRenderTexture(const RenderTexture&, Bitmap&) override { return false; }
};

} // namespace platform
