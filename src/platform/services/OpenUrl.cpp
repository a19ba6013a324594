#include "platform/services/OpenUrl.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <array>

namespace platform {

namespace {
std::function<bool(const std::string&)>& Handler() {
    static std::function<bool(const std::string&)> handler;
    return handler;
}
} // namespace

bool OpenUrl::IsOpenable(const std::string& address) {
    if (address.empty() || address.size() > 2048) return false;
    for (char c : address)
        if (c <= ' ' || c >= 127) return false;
    static const std::array<const char*, 4> schemes{"http://", "https://", "market://", "mailto:"};
    for (const char* scheme : schemes)
        if (address.rfind(scheme, 0) == 0)
            return address.size() > std::char_traits<char>::length(scheme);
    return false;
}

bool OpenUrl::Open(const std::string& address) {
    if (!IsOpenable(address)) {
        // The address may hold anything: only its printable start goes into the log.
        std::string shown;
        for (char c : address.substr(0, 200))
            shown += (c < ' ' || c == 127) ? '?' : c;
        Log::Warning("The link is not opened: \"" + shown + "\" is not an address the game opens");
        return false;
    }
    if (Handler()) return Handler()(address);
    // SDL starts the desktop's opener with the address as its one argument (no shell).
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Warning("The link " + address + " cannot be opened: " + SDL_GetError());
        return false;
    }
    return true;
}

void OpenUrl::SetHandlerForTests(std::function<bool(const std::string&)> handler) {
    Handler() = std::move(handler);
}

} // namespace platform
