#pragma once

#include "base/PlatformFwd.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

#include <string>

namespace platform {
class WorldText;
}

namespace ZQ::Localization {

/// A label: fills the text elements on its object (a UI text, a text in the world) with the
/// text of its key, shows missing keys in red, and refreshes when the language changes.
class UILocalization : public platform::Behaviour {
    GW_OBJECT(UILocalization, platform::Behaviour)
public:
    std::string _key;
    platform::Ref<platform::Text> UiText; ///< the UI text on this object, found on the first frame
    /// The world text on this object (a sign's letters), found on the first frame.
    platform::Ref<platform::WorldText> MeshText;

    const std::string& Key() const { return _key; }
    /// Sets the key and shows its text.
    void SetKey(const std::string& key);

    void Start() override;
    void OnDestroy() override;

    /// Whether a text element (UI or world) is present.
    bool IsHasOutputHelper() const;

    /// Turns every backslash followed by 'n' into a line break; an empty text stays empty.
    static std::string ParceText(const std::string& text);
    /// True when a looked-up text says the key is empty or missing: such labels show red.
    static bool IsMissingText(const std::string& text, const std::string& key);

private:
    void Initialize();
    void Localize();
    void SetTextValue(const std::string& text, bool missing);
    void OnChangeLocalization();

    bool listening_ = false;
};

} // namespace ZQ::Localization
