#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

#include <string>
#include <string_view>
#include <vector>

namespace Construction {

/// One game of the publisher's list: its picture, its application identifier and an id for
/// another platform's store (may be empty).
struct CrossGame {
    std::string img;
    std::string bundle;
    std::string iosId;
    /// The store app's details link of the game.
    std::string GetUrl() const;
};

/// What the banners of this run share.
struct CrossPromoData {
    /// Set by the first frame of the first banner shown at most once per run.
    static inline bool isCrossShowed = false;
};

/// A banner that advertises one of the publisher's other games: it downloads the list of
/// games, picks one at random, downloads its picture, shows it and opens the game's store
/// page when pressed. Every failure on the way (no address, no network, a status of 400 or
/// more, a timeout, an empty or unusable list, a picture that is garbage or too large) ends
/// the attempt with one log line and the banner stays hidden.
class CrossPromoBanner : public platform::Behaviour {
    GW_OBJECT(CrossPromoBanner, platform::Behaviour)
public:
    bool showOnStart = true;
    bool onceShow = true;
    float delay = 0;
    bool removeThisApp = true;
    /// The list file's address, with {0} for the publisher's name and {1} for the platform.
    std::string bannerServerURL;
    std::string bannerAppURL;
    platform::Ref<platform::Image> uiBannerImg;
    std::vector<CrossGame> tempBase;

    /// Bounds of the two downloads.
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    size_t maxListBytes = 64 * 1024;
    size_t maxPictureBytes = 4 * 1024 * 1024;
    int maxPictureSide = 2048;

    /// The banner's canvas stays off until a picture has arrived.
    void Awake() override;
    void Start() override;
    void Show();
    void BtnBanner();
    /// The second dot-separated part of the running game's identifier.
    static std::string GetCompanyName();
    /// Reads a list file into tempBase (and drops the running game with removeThisApp).
    void Init(std::string_view text);
    void RemoveThis();
    platform::Canvas* CanvasBanner() const;

    /// True once the routine has ended, shown or not (tests wait for it).
    bool finished() const { return finished_; }
    bool shown() const { return shown_; }

private:
    platform::Routine ShowRoutine();
    void End(const std::string& why);
    bool finished_ = false;
    bool shown_ = false;
};

} // namespace Construction
