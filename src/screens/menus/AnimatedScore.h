#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Text.h"

#include <string>

namespace Construction {

/// A number on a text element that rolls towards its target instead of jumping: counting up
/// from 0 takes `time` seconds, and so does any fall.
class AnimatedScore : public platform::Behaviour {
    GW_OBJECT(AnimatedScore, platform::Behaviour)
public:
    static inline const double time = 2.0;

    /// The value on display, before truncation. Double, not float: a float cannot hold every
    /// amount above 16 777 216, and the counter must end on the money exactly.
    double currentScore = 0;
    platform::Ref<platform::Text> textComponent;

    double Score() const { return score_; }
    /// Sets the target; the display rolls to it from what it shows.
    void SetScore(double value);
    /// Shows the value at once, without rolling.
    void Init(int curScore);

    void Awake() override;
    void Start() override;
    void Update() override;

    /// The counter's text of a value: "0", else the digits in places grouped two, three and
    /// three (" 1 234", "  123", "12 345 678"); a negative value has a minus in front.
    static std::string FormatScore(double value);

private:
    void Show();
    double score_ = 0;
    double fallRate_ = 0; ///< per second, fixed when a fall begins
    double riseRate_ = 0; ///< per second, fixed when a rise begins
};

/// Rolls the AnimatedScore on its object to the player's money at every change.
class MoneyListener : public platform::Behaviour {
    GW_OBJECT(MoneyListener, platform::Behaviour)
public:
    platform::Ref<AnimatedScore> animScores;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ChangeMoney(int oldMoney, int newMoney);

private:
    bool listening_ = false;
};

} // namespace Construction
