#pragma once

#include "platform/core/Event.h"

#include <string>

namespace Construction {

/// Where the game frame hands story events to the story controller. The story controller
/// does not exist yet, so a raised event goes nowhere but to the `raised` listeners (tests
/// count them); once the controller exists, Raise passes the event on to it.
struct StoryEvents {
    /// Hands a story event (by its member name, "ShowStartScreen") to the story.
    static void Raise(const std::string& storyEvent);
    /// Called with every raised event.
    static platform::Event<const std::string&>& raised();
};

} // namespace Construction
