#pragma once

#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {

class Behaviour;

/// A running top-level routine and where it waits.
struct RoutineEntry {
    RoutineId id = 0;
    Ref<Behaviour> owner;
    Routine::Handle root;
    std::coroutine_handle<> current; ///< innermost routine to resume (a nested one, or root)
    RoutineWait wait;
    bool done = false;
    bool stopped = false;
    bool running = false;
    bool threw = false; ///< ended by an exception of one of its routines

    ~RoutineEntry() {
        if (root) root.destroy();
    }
};

} // namespace platform
