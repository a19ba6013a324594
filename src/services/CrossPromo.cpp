/*
 * Runs a promotional banner from scene start to button press. Start decides whether to call Show,
 * which launches ShowRoutine; that coroutine downloads the list, has Init parse it into tempBase,
 * picks an entry and downloads its picture. The parent canvas is enabled only after the picture is
 * stored, and failures go through End, which leaves the canvas alone. CrossPromoData carries the
 * once-per-run flag between banners, and BtnBanner relies on the address that ShowRoutine stores.
 */
#include "services/CrossPromo.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/io/Application.h"
#include "platform/render/Texture2D.h"
#include "platform/services/Download.h"
#include "platform/services/OpenUrl.h"
#include "services/StoreLinks.h"

#include <algorithm>
#include <cctype>
#include <random>

namespace Construction {

GW_REFLECT(CrossPromoBanner) {
    t.Field("showOnStart", &CrossPromoBanner::showOnStart);
    t.Field("onceShow", &CrossPromoBanner::onceShow);
    t.Field("delay", &CrossPromoBanner::delay);
    t.Field("removeThisApp", &CrossPromoBanner::removeThisApp);
    t.Field("bannerServerURL", &CrossPromoBanner::bannerServerURL);
    t.Field("uiBannerImg", &CrossPromoBanner::uiBannerImg);
    t.Field("connectTimeoutMs", &CrossPromoBanner::connectTimeoutMs);
    t.Field("totalTimeoutMs", &CrossPromoBanner::totalTimeoutMs);
    t.Field("maxPictureSide", &CrossPromoBanner::maxPictureSide);
    t.Method("Show", &CrossPromoBanner::Show);
    t.Method("BtnBanner", &CrossPromoBanner::BtnBanner);
}

namespace {

std::string Replace(std::string text, std::string_view placeholder, const std::string& value) {
    // The search resumes after the inserted value, so a value that itself contains the placeholder
    // is not expanded again.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

std::string CrossGame::GetUrl() const { return StoreLinks::AppDetails(bundle); }

void CrossPromoBanner::Awake() {
    if (platform::Canvas* canvas = CanvasBanner()) canvas->SetEnabled(false);
}

void CrossPromoBanner::Start() {
    bool mayShow = true;
    // The flag holds back only banners with onceShow set; others may show again. It is set here,
    // before any download, so a failed attempt still uses up the run's one showing, as does a
    // banner with showOnStart off.
    if (CrossPromoData::isCrossShowed) {
        mayShow = !onceShow;
    } else if (onceShow) {
        CrossPromoData::isCrossShowed = true;
    }
    if (showOnStart && mayShow)
        Show();
    else
        delay = -1;
}

void CrossPromoBanner::Show() {
    // Cleared before the routine starts, so finished() reports on this attempt; shown_ keeps its
    // value from earlier attempts.
    finished_ = false;
    StartCoroutine(ShowRoutine());
}

// For "com.example.game" the dots are at 3 and 11, so 7 characters from index 4 give "example".
// With one dot the remainder is returned, and with none an empty string.
std::string CrossPromoBanner::GetCompanyName() {
    const std::string id = platform::Application::identifier();
    const size_t first = id.find('.');
    if (first == std::string::npos) return {};
    const size_t second = id.find('.', first + 1);
    return id.substr(first + 1,
                     second == std::string::npos ? std::string::npos : second - first - 1);
}

// Replaces the previous list. Fields are picture address, bundle and optional iosId, split at
// either ';' or ',', so neither character can occur inside a field. Lines with fewer than two
// fields are dropped and fields past the third ignored.
void CrossPromoBanner::Init(std::string_view text) {
    tempBase.clear();
    size_t start = 0;
    while (start <= text.size()) {
        // Cutting at both characters makes a CRLF produce an extra empty line, which is skipped
        // below.
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        std::vector<std::string> fields;
        size_t fieldStart = 0;
        while (true) {
            size_t cut = line.find_first_of(";,", fieldStart);
            fields.emplace_back(line.substr(fieldStart, cut == std::string_view::npos
                                                            ? std::string_view::npos
                                                            : cut - fieldStart));
            if (cut == std::string_view::npos) break;
            fieldStart = cut + 1;
        }
        if (fields.size() < 2) continue;
        tempBase.push_back({fields[0], fields[1], fields.size() > 2 ? fields[2] : std::string()});
    }
    RemoveThis();
}

// Erases just the first matching entry; this may leave tempBase empty, which ShowRoutine checks
// after Init.
void CrossPromoBanner::RemoveThis() {
    if (!removeThisApp) return;
    const std::string self = Lower(platform::Application::identifier());
    auto found = std::find_if(tempBase.begin(), tempBase.end(),
                              [&](const CrossGame& game) { return game.bundle == self; });
    if (found != tempBase.end()) tempBase.erase(found);
}

platform::Canvas* CrossPromoBanner::CanvasBanner() const {
    return GetComponentInParent<platform::Canvas>();
}

// Marks the attempt as finished but cannot stop the coroutine, so each caller must follow it with
// co_return.
void CrossPromoBanner::End(const std::string& why) {
    platform::Log::Warning("Cross promotion: " + why + "; the banner is not shown");
    finished_ = true;
}

platform::Routine CrossPromoBanner::ShowRoutine() {
    co_await platform::WaitForSeconds(delay > 0 ? delay : 0.15f);
    if (bannerServerURL.empty()) {
        End("no list address is set");
        co_return;
    }
    const std::string address =
        Replace(Replace(bannerServerURL, "{0}", GetCompanyName()), "{1}", "android");
    platform::DownloadLimits limits;
    limits.connectTimeoutMs = connectTimeoutMs;
    limits.totalTimeoutMs = totalTimeoutMs;
    limits.maxBytes = maxListBytes;
    std::shared_ptr<platform::Download> list = platform::Download::Text(address, limits);
    // The wait holds a plain pointer: the routine's own `list` keeps the download alive, and
    // a lambda owning a copy of it inside the awaited expression is destroyed twice by the
    // compiler's coroutine code (a use after free under the sanitizer).
    const platform::Download* listDownload = list.get();
    co_await platform::WaitUntil([listDownload] { return listDownload->done(); });
    if (!list->ok()) {
        End("the list " + address + " was not downloaded (" + list->error() + ")");
        co_return;
    }
    if (list->text().empty()) {
        End("the list " + address + " is empty");
        co_return;
    }
    Init(list->text());
    if (tempBase.empty()) {
        End("the list " + address + " holds no game to show");
        co_return;
    }

    static std::mt19937 random{std::random_device{}()};
    // The empty check above must come first: size() - 1 would wrap around for an empty list.
    std::uniform_int_distribution<size_t> pick(0, tempBase.size() - 1);
    // A copy, because the coroutine suspends below and a reference into tempBase would dangle if
    // Init refilled it meanwhile.
    const CrossGame game = tempBase[pick(random)];
    // The timeouts set for the list carry over; only the size bounds change for the picture.
    limits.maxBytes = maxPictureBytes;
    limits.maxPictureSide = maxPictureSide;
    std::shared_ptr<platform::Download> picture = platform::Download::Picture(game.img, limits);
    const platform::Download* pictureDownload = picture.get();
    co_await platform::WaitUntil([pictureDownload] { return pictureDownload->done(); });
    if (!picture->ok()) {
        End("the picture " + game.img + " was not downloaded (" + picture->error() + ")");
        co_return;
    }
    // The instance id keeps banners from overwriting each other's texture. The texture is stored
    // under this name before the image is pointed at it.
    const std::string name = "downloaded/cross-promo-" + std::to_string(GetInstanceID());
    platform::Texture2D::Put(name, picture->picture());
    if (platform::Image* image = uiBannerImg.get()) image->sprite = name;
    if (platform::Canvas* canvas = CanvasBanner()) canvas->SetEnabled(true);
    bannerAppURL = game.GetUrl();
    shown_ = true;
    finished_ = true;
    platform::Log::Info("Cross promotion: showing " + game.bundle);
}

// Hides the canvas after opening the page; shown() stays true, since it records that a banner
// appeared, not that it is still visible.
void CrossPromoBanner::BtnBanner() {
    platform::Log::Info("OPEN " + bannerAppURL);
    platform::OpenUrl::Open(bannerAppURL);
    if (platform::Canvas* canvas = CanvasBanner()) canvas->SetEnabled(false);
}

} // namespace Construction
