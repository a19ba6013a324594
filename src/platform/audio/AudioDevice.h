#pragma once

namespace platform {

/// The sound output behind every AudioSource. Opened lazily on first use; when no device can
/// be opened one warning is logged and sources play silently (their state stays honest).
class AudioDevice {
public:
    /// Opens the mixer if it is not open yet; false when the machine has no usable device.
    static bool Open();
    /// True when sound really reaches a device.
    static bool isOpen();
    /// Closes the mixer (at shutdown).
    static void Close();
    /// Pauses or resumes every mixer channel in use.
    static void ApplyGlobalPause(bool paused);
};

} // namespace platform
