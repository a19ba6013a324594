#pragma once

#include "platform/render/ImageFile.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

namespace platform {

/// The bounds of one download; the defaults suit a small list file.
struct DownloadLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    size_t maxBytes = 256 * 1024;
    long maxRedirects = 3;
    int maxPictureSide = 2048; ///< pictures: wider or taller ones are refused before decoding
};

/// One HTTP(S) download on a worker thread, so the frame never waits for the network. The
/// game polls done() (a routine's WaitUntil) and reads the result on its own thread once it
/// is done. Only http and https are fetched, redirects included; a body larger than the
/// limit, a status of 400 or more, a timeout or a picture that cannot be decoded within the
/// side limit ends it with ok() false and the reason in error().
class Download {
public:
    enum class Kind { Text, Picture };

    static std::shared_ptr<Download> Text(const std::string& url,
                                          const DownloadLimits& limits = {});
    /// Downloads and decodes a picture (PNG, JPEG, ...) on the worker as well.
    static std::shared_ptr<Download> Picture(const std::string& url,
                                             const DownloadLimits& limits = {});

    bool done() const { return done_.load(std::memory_order_acquire); }
    /// Valid once done().
    bool ok() const { return ok_; }
    const std::string& text() const { return body_; }
    const Bitmap& picture() const { return picture_; }
    const std::string& error() const { return error_; }
    long status() const { return status_; }
    const std::string& url() const { return url_; }

    /// Asks the worker to stop; done() follows soon after.
    void Cancel() { cancelled_.store(true); }

    /// Stops every download under way and waits for the workers (the game's end).
    static void CancelAllAndWait();

    // Used by the worker.
    struct Access;

private:
    friend struct Access;
    static std::shared_ptr<Download> Start(Kind kind, const std::string& url,
                                           const DownloadLimits& limits);
    void Run();

    Kind kind_ = Kind::Text;
    std::string url_;
    DownloadLimits limits_;
    std::atomic<bool> done_{false};
    std::atomic<bool> cancelled_{false};
    bool ok_ = false;
    long status_ = 0;
    std::string body_;
    Bitmap picture_;
    std::string error_;
};

} // namespace platform
