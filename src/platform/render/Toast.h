#pragma once

#include <chrono>
#include <string>

namespace platform {

/// A short message at the bottom of the screen that fades out by itself ("Screenshot saved").
/// It draws into the UI's drawing frame through an overlay callback and keeps to the real
/// clock, so it goes away while the game is paused too.
class Toast {
public:
    using Clock = std::chrono::steady_clock;

    Toast();
    ~Toast();
    Toast(const Toast&) = delete;
    Toast& operator=(const Toast&) = delete;

    /// Shows the text from now on for the given seconds, in place of any earlier one.
    void Show(const std::string& text, float seconds = 2.5f);
    const std::string& text() const { return text_; }
    /// 1 while shown, falling to 0 over the last FADE_SECONDS; 0 once over.
    float Opacity(Clock::time_point now) const;

    static constexpr float FADE_SECONDS = 0.4f;

private:
    void Draw();

    std::string text_;
    Clock::time_point shownAt_{};
    float seconds_ = 0;
    int overlayId_ = 0;
};

} // namespace platform
