/*
 * Starts and stops a machine's joint noise, with both rules calling Switch only on a change.
 * ApplyEdge judges the change by the status its caller keeps, ApplyLevel by whether the source is
 * playing.
 */
#include "machines/common/HydraulicSoundRules.h"

#include "platform/audio/AudioSource.h"

namespace Construction {

void HydraulicSoundRules::Switch(platform::AudioSource* source, bool enable) {
    if (!source) return;
    source->group = platform::SoundGroup::Machine; // the player's machine volume
    if (enable)
        source->Play();
    else
        source->Stop();
}

bool HydraulicSoundRules::ApplyEdge(platform::AudioSource* source, bool play, bool& currentStatus) {
    if (play == currentStatus) return false;
    Switch(source, play);
    // Stored even when the source is null.
    currentStatus = play;
    return true;
}

void HydraulicSoundRules::ApplyLevel(platform::AudioSource* source, bool& play) {
    if (source && play != source->isPlaying()) Switch(source, play);
    play = false;
}

} // namespace Construction
