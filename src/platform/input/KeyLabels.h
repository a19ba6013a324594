#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

/// What the player's keyboard prints on a key. Keys are bound by position and named as on a
/// US layout ("W" is the key right of Q on every layout); on screen a key is shown by the
/// label of the player's layout, so a hint for "W" reads "Ц" on a Russian keyboard and "Z" on
/// a French one.
///
/// Texts name keys as "{key:W}"; Expand replaces each by the key's label. A hint that reads
/// differently on a gamepad is written "{input:keyboard text|gamepad text}": Expand keeps the
/// part of the device the player used last (Input::lastDevice), so the hints follow the
/// player's hands.
class KeyLabels {
public:
    /// The label of the key at this position; the name itself when no layout is known
    /// (headless runs, tests) or the layout has no printable label for it.
    static std::string Label(std::string_view keyName);
    /// The text with every "{key:NAME}" replaced by Label(NAME); anything else (and a token
    /// without its closing brace) is kept as it is.
    static std::string Expand(std::string_view text);
    /// Expand into `result` (replacing what it held), reusing its storage: for drawing, which
    /// expands the same texts every frame.
    static void ExpandInto(std::string_view text, std::string& result);
    /// True when Expand would change the text (cheap: drawing asks for every text).
    static bool HasKeys(std::string_view text) {
        return text.find(TOKEN) != text.npos || text.find(DEVICE_TOKEN) != text.npos;
    }

    /// Where labels come from: the window's keyboard layout (the SDL bridge installs it);
    /// an empty function falls back to the names.
    static void SetSource(std::function<std::string(std::string_view)> source);

    static constexpr std::string_view TOKEN = "{key:";
    static constexpr std::string_view DEVICE_TOKEN = "{input:";
};

} // namespace platform
