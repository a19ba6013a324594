/*
 * Keeps a label's text in step with the current language. Start subscribes to the service's change
 * event, finds the text elements and fills them; after that, each language change or SetKey runs
 * Localize again. Localize looks up the key, converts line breaks and writes the result to
 * whichever elements exist.
 */
#include "services/UILocalization.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "services/LocalizationService.h"

#include "platform/render/WorldText.h"
#include "platform/ui/Text.h"

namespace ZQ::Localization {

GW_REFLECT(UILocalization) { t.Field("_key", &UILocalization::_key); }

// If called before Start has found the elements, the key is still kept, and Start shows its text.
void UILocalization::SetKey(const std::string& key) {
    _key = key;
    Localize();
}

void UILocalization::Start() {
    platform::Log::Debug(gameObject()->name);
    Initialize();
    Localize();
}

void UILocalization::Initialize() {
    LocalizationService::Instance()->OnChangeLocalization.Add(
        this, &UILocalization::OnChangeLocalization);
    listening_ = true;
    UiText = GetComponent<platform::Text>();
    MeshText = GetComponent<platform::WorldText>();
}

void UILocalization::OnDestroy() {
    // The flag covers a label destroyed before Start, which never subscribed. The IsAwake check
    // avoids asking for the service's instance when it is not awake.
    if (listening_ && LocalizationService::IsAwake())
        LocalizationService::Instance()->OnChangeLocalization.Remove(
            this, &UILocalization::OnChangeLocalization);
}

bool UILocalization::IsHasOutputHelper() const {
    return static_cast<bool>(UiText) || static_cast<bool>(MeshText);
}

void UILocalization::OnChangeLocalization() { Localize(); }

std::string UILocalization::ParceText(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The bounds check keeps a final lone backslash as it is. Other pairs, such as a backslash
        // and 't', are copied unchanged.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result.push_back('\n');
            ++i;
        } else {
            result.push_back(text[i]);
        }
    }
    return result;
}

bool UILocalization::IsMissingText(const std::string& text, const std::string& key) {
    return text == LocalizationService::EmptyText || text == LocalizationService::ErrorKeyText(key);
}

void UILocalization::Localize() {
    std::string text = LocalizationService::Instance()->GetTextByKey(_key);
    // The missing test uses the raw text: converting first could alter a key containing a
    // backslash and 'n', and the comparison with its error text would then fail.
    SetTextValue(ParceText(text), IsMissingText(text, _key));
}

void UILocalization::SetTextValue(const std::string& text, bool missing) {
    if (platform::Text* output = UiText.get()) {
        output->SetText(text);
        if (missing) output->color = platform::Color(1, 0, 0, 1);
    }
    if (platform::WorldText* output = MeshText.get()) {
        output->SetText(text);
        if (missing) output->color = platform::Color(1, 0, 0, 1);
    }
}

} // namespace ZQ::Localization
