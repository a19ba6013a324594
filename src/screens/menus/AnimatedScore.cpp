#include "screens/menus/AnimatedScore.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "profile/PlayerProfile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Construction {

GW_REFLECT(AnimatedScore) {}
GW_REFLECT(MoneyListener) {}

std::string AnimatedScore::FormatScore(double value) {
    const int64_t n = static_cast<int64_t>(std::trunc(value));
    if (n == 0) return "0";
    std::string digits = std::to_string(n < 0 ? -n : n);
    // Eight digit places "## ### ###": the two separating spaces are always written; digits
    // beyond the eighth all go in front of the first group.
    std::string last = digits.substr(digits.size() - std::min<size_t>(3, digits.size()));
    std::string rest = digits.substr(0, digits.size() - last.size());
    std::string middle = rest.substr(rest.size() - std::min<size_t>(3, rest.size()));
    std::string first = rest.substr(0, rest.size() - middle.size());
    return (n < 0 ? "-" : "") + first + " " + middle + " " + last;
}

void AnimatedScore::Awake() { textComponent = GetComponent<platform::Text>(); }

void AnimatedScore::Start() { Show(); }

void AnimatedScore::Init(int curScore) {
    currentScore = curScore;
    score_ = currentScore;
    Show();
}

void AnimatedScore::SetScore(double value) {
    score_ = value;
    // Up: the target over `time` per second (from 0 that takes exactly `time`; from below 0
    // the whole distance over `time`). Down: the whole fall over `time`, so that a fall to 0
    // or to a small amount does not stand still.
    riseRate_ = std::max(value, value - currentScore) / time;
    fallRate_ = (currentScore - value) / time;
}

void AnimatedScore::Update() {
    const double dt = platform::Time::deltaTime();
    if (currentScore < score_) {
        currentScore = std::min(currentScore + riseRate_ * dt, score_);
    } else if (currentScore > score_) {
        currentScore = std::max(currentScore - fallRate_ * dt, score_);
    } else {
        return;
    }
    Show();
}

void AnimatedScore::Show() {
    if (platform::Text* text = textComponent.get()) text->SetText(FormatScore(currentScore));
}

void MoneyListener::Awake() { animScores = GetComponent<AnimatedScore>(); }

void MoneyListener::Start() {
    PlayerProfile::Instance()->AddChangeMoneyActoin(this, &MoneyListener::ChangeMoney);
    listening_ = true;
}

void MoneyListener::OnDestroy() {
    if (listening_ && PlayerProfile::IsAwake())
        PlayerProfile::Instance()->RemoveChangeMoneyActoin(this, &MoneyListener::ChangeMoney);
    listening_ = false;
}

void MoneyListener::ChangeMoney(int, int newMoney) {
    if (AnimatedScore* score = animScores.get()) score->SetScore(newMoney);
}

} // namespace Construction
