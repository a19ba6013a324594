#pragma once

#include <functional>
#include <string>

namespace platform {

/// Opens an address with the desktop's handler for it (the browser, the store app). The
/// address goes to the handler as one argument, never through a shell, and only addresses
/// that pass IsOpenable are handed over; any other, or one the desktop cannot open, is
/// logged and false is returned.
class OpenUrl {
public:
    static bool Open(const std::string& address);
    /// True for an address of at most 2048 printable ASCII characters without spaces, whose
    /// scheme is http, https, market or mailto.
    static bool IsOpenable(const std::string& address);
    /// Replaces the desktop's handler (tests record the addresses); null restores it.
    static void SetHandlerForTests(std::function<bool(const std::string&)> handler);
};

} // namespace platform
