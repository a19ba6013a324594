#pragma once

#include "gui/GUIController.h"
#include "gui/Screen.h"
#include "platform/core/Enum.h"
#include "platform/input/InputBindings.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {
class Button;
class Image;
class Text;
} // namespace platform

namespace Construction {

/// The settings page: sound, display, graphics quality, controls (with rebinding of every
/// key and gamepad input), language and gameplay, on tabs. It builds its own widgets the first
/// time it is opened in a scene and shows over the page it was opened from; back returns
/// there. Every change is saved and applied at once.
///
/// A page is a list of rows: a label and a value with a step back and forth (the value itself
/// steps forward when pressed), or a label and a button. Rebinding a row waits for the next
/// key, gamepad button or stick push; a name another action holds swaps places with the old
/// one, and the page says so.
class ScreenSettings : public Screen {
    GW_OBJECT(ScreenSettings, Screen)
public:
    GW_MEMBER_ENUM(Page, Sound, Display, Quality, Controls, Bindings, Language, Gameplay)
    static constexpr int RowsPerPage = 6;
    /// Binding rows on one page of the bindings list; the last row turns its pages.
    static constexpr int BindingRowsPerPage = RowsPerPage - 1;

    /// Opens the settings over the page on show, making the settings page of this scene on
    /// first use; null without a screen manager.
    static ScreenSettings* Open();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnShow() override;
    /// Back cancels a rebinding prompt, leaves the bindings list for the controls, else
    /// returns to the page the settings were opened from.
    bool OnBack() override;

    void ShowPage(Page value);
    Page page() const { return page_; }
    /// The rows of the page now shown.
    int rowCount() const { return static_cast<int>(rows_.size()); }
    std::string RowLabel(int row) const;
    std::string RowValue(int row) const;
    /// Steps a row's value back (-1) or forth (+1), as its arrows do.
    void StepRow(int row, int direction);
    /// Presses a row's value, as a click does.
    void PressRow(int row);
    /// The line under the title: what the last change did (a conflict resolved, a reset).
    const std::string& message() const { return message_; }
    /// True while a rebinding prompt waits for a key, button or stick.
    bool waitingForInput() const { return !capturing_.id.empty(); }
    int bindingsPage() const { return bindingsPage_; }
    int bindingsPageCount() const;

private:
    struct Row {
        std::string label;
        std::function<std::string()> value;
        std::function<void(int)> step;  ///< null: a button row
        std::function<void()> press;    ///< null: pressing steps forward
        std::function<bool()> conflict; ///< shown in red while true
    };
    struct RowWidgets {
        platform::GameObject* root = nullptr;
        platform::Text* label = nullptr;
        platform::Button* back = nullptr;
        platform::Button* value = nullptr;
        platform::Text* valueText = nullptr;
        platform::Button* forth = nullptr;
    };

    void Build();
    void Refresh();
    std::vector<Row> MakeRows(Page value);
    std::vector<Row> BindingRows();
    /// The action of a binding slot on screen ("Lever 2") and its field ("up", "padAxis").
    std::pair<std::string, std::string> SlotAction(const std::string& id) const;
    /// How a binding slot is named on screen: "Lever 2: key up".
    std::string SlotLabel(const std::string& id) const;
    void BeginCapture(const platform::InputBindings::Slot& slot, const std::string& label);
    void FinishCapture(const std::string& name);
    void CancelCapture();
    void SetMessage(std::string text);
    std::string Text(const std::string& key) const;
    void OnLanguageChanged();

    Page page_ = Page::Sound;
    std::vector<Row> rows_;
    std::vector<RowWidgets> widgets_;
    std::vector<platform::Button*> tabs_;
    platform::Text* title_ = nullptr;
    platform::Text* messageText_ = nullptr;
    platform::Button* backButton_ = nullptr;
    platform::GameObject* prompt_ = nullptr;
    platform::Text* promptText_ = nullptr;
    platform::Button* promptCancel_ = nullptr;
    std::string message_;
    platform::InputBindings::Slot capturing_;
    std::string capturingLabel_;
    int captureFrames_ = 0;
    int bindingsPage_ = 0;
    int languageListener_ = 0;
    bool built_ = false;
    platform::Ref<Screen> returnTo_; ///< the page the settings were opened from
    GUIController::History returnHistory_;
};

} // namespace Construction
