#include "platform/audio/AudioDevice.h"

namespace platform {

namespace {
bool deviceOpen = false;
}

bool AudioDevice::Open() { return deviceOpen; }
bool AudioDevice::isOpen() { return deviceOpen; }
void AudioDevice::Close() { deviceOpen = false; }
void AudioDevice::ApplyGlobalPause(bool) {}

} // namespace platform
