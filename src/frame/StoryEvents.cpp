/*
 * Passes each raised story event to the listeners of one shared event, created on first use.
 */
#include "frame/StoryEvents.h"

namespace Construction {

platform::Event<const std::string&>& StoryEvents::raised() {
    static platform::Event<const std::string&> event;
    return event;
}

void StoryEvents::Raise(const std::string& storyEvent) { raised().Invoke(storyEvent); }

} // namespace Construction
