/*
 * Fetches a text or a picture over HTTP, with one worker thread per download. Start returns the
 * shared object at once while the worker goes through Run, which fills in the result or the error
 * and sets the done flag last; results are meant to be read after that. Cancelling is cooperative:
 * curl's progress callback polls a flag and aborts the transfer. Finished threads are joined by
 * the next Start, by CancelAllAndWait or at program exit.
 */
#include "platform/services/Download.h"

#include <curl/curl.h>
#include <stb_image.h>

#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

// Pairs each thread with its download, so that stopping can cancel the transfer before joining.
// The mutex guards `running`.
struct Workers {
    std::mutex mutex;
    std::vector<std::pair<std::thread, std::shared_ptr<Download>>> running;
    std::atomic<bool> stopping{false};

    // Destroying a std::thread that is still joinable terminates the program, so the workers are
    // joined first.
    ~Workers() { StopAll(); }

    void StopAll() {
        std::vector<std::pair<std::thread, std::shared_ptr<Download>>> taken;
        {
            std::lock_guard lock(mutex);
            stopping = true;
            // The list is taken under the lock but joined outside it, so the mutex is not held
            // while waiting for transfers to end.
            taken.swap(running);
        }
        for (auto& [thread, download] : taken) {
            download->Cancel();
            if (thread.joinable()) thread.join();
        }
        stopping = false;
    }

    // Joins the workers whose downloads are done, so finished threads do not pile up.
    void Reap() {
        // The caller must hold the mutex. The done flag is the last thing Run sets, so this join
        // waits only for the thread to exit.
        for (auto it = running.begin(); it != running.end();) {
            if (it->second->done()) {
                if (it->first.joinable()) it->first.join();
                it = running.erase(it);
            } else {
                ++it;
            }
        }
    }
};

Workers& TheWorkers() {
    static Workers workers;
    return workers;
}

// curl's global setup must come before the first handle and run once, even if several threads
// start downloads together.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    std::string* body;
    size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* cancelled;
};

size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Checked before appending, so the body never exceeds the limit: with maxBytes 100 and 90
    // held, 10 more bytes fit and 11 end the transfer.
    if (transfer->body->size() + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    transfer->body->append(data, bytes);
    return bytes;
}

// A nonzero result makes curl stop with CURLE_ABORTED_BY_CALLBACK, which Run reports as
// "cancelled".
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    return transfer->cancelled->load() ? 1 : 0;
}

} // namespace

struct Download::Access {
    static void Run(Download& download) { download.Run(); }
};

std::shared_ptr<Download> Download::Text(const std::string& url, const DownloadLimits& limits) {
    return Start(Kind::Text, url, limits);
}

std::shared_ptr<Download> Download::Picture(const std::string& url, const DownloadLimits& limits) {
    return Start(Kind::Picture, url, limits);
}

std::shared_ptr<Download> Download::Start(Kind kind, const std::string& url,
                                          const DownloadLimits& limits) {
    GlobalInit();
    auto download = std::make_shared<Download>();
    // All inputs are set before the thread exists, so Run reads them without a lock.
    download->kind_ = kind;
    download->url_ = url;
    download->limits_ = limits;
    Workers& workers = TheWorkers();
    std::lock_guard lock(workers.mutex);
    workers.Reap();
    // The lambda holds its own shared_ptr, keeping the download alive until Run returns even if
    // the caller drops theirs.
    workers.running.emplace_back(std::thread([download] { Access::Run(*download); }), download);
    return download;
}

void Download::CancelAllAndWait() { TheWorkers().StopAll(); }

void Download::Run() {
    const bool https = url_.rfind("https://", 0) == 0;
    const bool http = url_.rfind("http://", 0) == 0;
    if (!http && !https) {
        error_ = "only http and https addresses are downloaded";
    } else if (CURL* curl = curl_easy_init()) {
        Transfer transfer{&body_, limits_.maxBytes, false, &cancelled_};
        curl_easy_setopt(curl, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect may name another scheme, so the restriction is repeated for redirects.
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits_.maxRedirects);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
        // Refuses early when the server announces the length; Write catches bodies whose length
        // was not announced.
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(limits_.maxBytes));
        // Keeps curl from using signals for timeouts, which does not suit a process with several
        // threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // Statuses of 400 and above become errors, so an error page is not taken for the content.
        curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(curl, CURLOPT_USERAGENT, "Groundwork");
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Write);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        // curl calls the progress function only when this is 0; without it cancelling would have
        // no effect.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        const CURLcode code = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status_);
        curl_easy_cleanup(curl);
        // Tested first because curl reports a refusal by Write as a mere write error, which would
        // hide the real reason.
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            error_ = "larger than " + std::to_string(limits_.maxBytes) + " bytes";
        } else if (code == CURLE_ABORTED_BY_CALLBACK) {
            error_ = "cancelled";
        } else if (code == CURLE_HTTP_RETURNED_ERROR) {
            error_ = "HTTP status " + std::to_string(status_);
        } else if (code != CURLE_OK) {
            error_ = curl_easy_strerror(code);
        } else {
            ok_ = true;
        }
    } else {
        error_ = "the download cannot be started";
    }
    if (ok_ && kind_ == Kind::Picture) {
        // Success is withdrawn until the picture is decoded, so the refusals below need only set
        // the error.
        ok_ = false;
        int width = 0, height = 0, channels = 0;
        const auto* bytes = reinterpret_cast<const stbi_uc*>(body_.data());
        const int size = static_cast<int>(body_.size());
        // Reads just the size from the header, so a small file that declares huge dimensions is
        // refused before its pixels are decoded. A side equal to the limit is accepted.
        if (body_.empty() || !stbi_info_from_memory(bytes, size, &width, &height, &channels)) {
            error_ = "not a picture";
        } else if (width > limits_.maxPictureSide || height > limits_.maxPictureSide) {
            error_ = "picture of " + std::to_string(width) + " x " + std::to_string(height) +
                     " is larger than " + std::to_string(limits_.maxPictureSide) + " a side";
        } else {
            std::vector<uint8_t> data(body_.begin(), body_.end());
            std::string reason;
            ok_ = ImageFile::Decode(data, picture_, &reason);
            if (!ok_) error_ = "not a picture (" + reason + ")";
        }
        // The encoded bytes are dropped whether or not decoding worked; clear() alone would keep
        // the memory.
        body_.clear();
        body_.shrink_to_fit();
    }
    // Must stay last: the release store publishes every field written above to a thread that reads
    // the flag with acquire.
    done_.store(true, std::memory_order_release);
}

} // namespace platform
