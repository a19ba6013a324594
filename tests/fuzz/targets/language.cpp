// A language file: any bytes load as a table (or fall back), every text of the table is what
// the game shows for its key, and labels with those texts are laid out, drawn and listed by
// the debug overlay without a fault.
#include "FuzzSupport.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/gl/DebugOverlay.h"
#include "platform/io/Application.h"
#include "platform/io/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiContext.h"
#include "services/LocalizationService.h"
#include "services/UILocalization.h"

using ZQ::Localization::LocalizationService;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Prepare();
    const std::string text = fuzzing::AsText(data, size);
    const LocalizationService::Table table = LocalizationService::ParseLocalizeFile(text);
    for (const std::string& key : table.keys)
        if (key.empty() || !table.texts.count(key)) fuzzing::Fail("a listed key has no text");

    // The game's start with this file as its language.
    fuzzing::FreshDataFolder();
    // Without a CJK font: building its atlas for the characters of each new input would cost
    // far more than everything else here.
    fuzzing::WriteFile(fuzzing::ReplaceContentFile("fonts/fonts.json"),
                       R"({"main": [{"family": "DejaVu Sans"}], "cjk": []})");
    fuzzing::WriteFile(fuzzing::ReplaceContentFile("Localization/English.txt"), text);
    platform::Application::SetSystemLanguage("English");
    platform::PlayerPrefs::SetString(LocalizationService::PreferenceKey, "English");
    platform::World world;
    platform::UiContext& ui = platform::UiContext::Get();
    ui.Install(world);
    LocalizationService* service = LocalizationService::Instance();
    if (!table.keys.empty() && service->GetLocalizations() != table.keys)
        fuzzing::Fail("the game reads other keys than the file holds");
    for (const std::string& key : table.keys)
        if (service->GetTextByKey(key) != table.texts.at(key))
            fuzzing::Fail("the game shows another text than the file's for " + key);

    // A few labels with the file's keys (and one it lacks), drawn for two frames.
    platform::GameObject* canvas = platform::GameObject::Create("Canvas");
    canvas->AddComponent<platform::RectTransform>();
    canvas->AddComponent<platform::Canvas>();
    std::vector<std::string> shown(table.keys.begin(),
                                   table.keys.begin() + std::min<size_t>(table.keys.size(), 8));
    shown.push_back("fuzz.missing");
    for (const std::string& key : shown) {
        platform::GameObject* label = platform::GameObject::Create("Label", canvas->transform());
        label->AddComponent<platform::RectTransform>();
        label->AddComponent<platform::Text>()->fontSize = 24;
        label->AddComponent<ZQ::Localization::UILocalization>()->_key = key;
    }
    world.RunFrame(0.02f);
    world.RunFrame(0.02f);
    for (platform::Transform* child : canvas->transform()->children()) {
        auto* label = child->gameObject()->GetComponent<platform::Text>();
        (void)ui.MeasureText(label->text, 24, 300);
        (void)platform::DebugOverlay::FieldLines(*label);
    }
    return 0;
}
