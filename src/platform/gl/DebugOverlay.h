#pragma once

#include "platform/core/Log.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class Object;
class Renderer;

/// The F3 debug overlay: frame time, draw calls and batches of the last frame, the tail of the
/// log, and an inspector of the scene's objects with their reflected fields. It draws into the
/// UI's drawing frame through an overlay callback; hidden it costs nothing.
class DebugOverlay {
public:
    DebugOverlay();
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    void Toggle() { visible_ = !visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    bool visible() const { return visible_; }

    /// The log lines kept for the overlay, oldest first.
    std::deque<std::string> logTail() const;
    static constexpr size_t kLogLines = 14;
    /// The inspector's lines for an object's reflected fields, "name: value" with long values
    /// cut to kFieldWidth bytes; bytes that are not UTF-8 show as replacement characters.
    static std::vector<std::string> FieldLines(const Object& object);
    static constexpr size_t kFieldWidth = 80;

private:
    void Draw();

    bool visible_ = false;
    int overlayId_ = 0;
    int logListener_ = 0;
    mutable std::mutex logLock_; ///< lines may be logged from worker threads
    std::deque<std::string> logTail_;
};

} // namespace platform
