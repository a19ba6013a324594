#pragma once

namespace Construction {

/// Shows the pause page when a mission is being played and no pausing page is on show (the
/// window lost the focus): the player comes back to a paused game and resumes it by choice.
void PauseMissionForFocusLoss();

} // namespace Construction
