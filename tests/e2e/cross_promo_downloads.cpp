// The cross-promotion banner against a real HTTP server on 127.0.0.1 started here: a list and
// a picture that arrive show the banner; a missing list, a server that never answers, a
// picture of 50 MB, garbage or giant sides, and an empty list leave it hidden with one line,
// and the game's frames run on while a download waits.
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/ImageFile.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "services/CrossPromo.h"
#include "support/ShippedContent.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

using namespace Construction;

namespace {

// A small HTTP/1.1 server: each route answers with a body, holds the connection open without
// answering, or streams a body of many megabytes.
class LocalServer {
public:
    // A route's status, body and location matter for Kind::Body alone; the other kinds ignore
    // them. The fields are filled by position, so {Kind::Stall} leaves a status of 200 and empty
    // strings, and the order of the fields must stay as it is.
    struct Route {
        enum class Kind { Body, Stall, Huge, HugeWithoutLength } kind = Kind::Body;
        int status = 200;
        std::string body;
        std::string location; ///< a redirect's target
    };

    LocalServer() {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks the system for a free port, so runs side by side do not collide. getsockname
        // below reads back the one it chose, which base() puts into the URLs.
        address.sin_port = 0;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 16) != 0)
            throw std::runtime_error("the test server cannot listen");
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // The thread starts last, when the socket is listening and port_ is set.
        acceptor_ = std::thread([this] { Accept(); });
    }
    ~LocalServer() {
        // The order matters: once the acceptor has been joined, connections_ can no longer grow
        // while it is walked here. The listener is closed last because Accept() polls it until it
        // ends.
        stop_ = true;
        acceptor_.join();
        for (std::thread& connection : connections_)
            connection.join();
        close(listener_);
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Set(const std::string& path, Route route) {
        // Connection threads look routes up while the test may still be adding them. Setting a
        // path again replaces its route.
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(route);
    }
    // The number of Stall connections open at this moment; Play() reads it to tell which frames
    // ran during a hold.
    int holding() const { return holding_.load(); }

private:
    void Accept() {
        while (!stop_) {
            pollfd watch{listener_, POLLIN, 0};
            // The 20 ms limit lets the loop notice stop_ even when no client ever connects.
            if (poll(&watch, 1, 20) <= 0) continue;
            int client = accept(listener_, nullptr, nullptr);
            // No lock is needed for connections_: this thread alone adds to it, and the destructor
            // reads it after joining this thread.
            if (client >= 0) connections_.emplace_back([this, client] { Serve(client); });
        }
    }

    void Serve(int client) {
        std::string request;
        char buffer[4096];
        // Reads up to the blank line that ends the request's headers, which may arrive in several
        // pieces. A client that hangs up or a stopping server ends the loop with whatever has come
        // so far.
        while (request.find("\r\n\r\n") == std::string::npos && !stop_) {
            pollfd watch{client, POLLIN, 0};
            if (poll(&watch, 1, 20) <= 0) continue;
            ssize_t got = recv(client, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<size_t>(got));
        }
        // The path lies between the first two spaces: in "GET /pic.png HTTP/1.1" start is 4 and
        // the next space is at 12, giving "/pic.png". With an empty request, npos + 1 wraps to 0,
        // the path comes out empty and the answer is a 404.
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        Route route;
        {
            std::lock_guard lock(mutex_);
            auto found = routes_.find(path);
            // The route is copied so that the lock is released before the slow part; a stalled or
            // huge answer would otherwise block Set() and the other connections.
            route = found != routes_.end() ? found->second : Route{Route::Kind::Body, 404, "no"};
        }
        switch (route.kind) {
        case Route::Kind::Body:
            Send(client,
                 "HTTP/1.1 " + std::to_string(route.status) + " X\r\n" +
                     (route.location.empty() ? "" : "Location: " + route.location + "\r\n") +
                     "Content-Length: " + std::to_string(route.body.size()) +
                     "\r\nConnection: close\r\n\r\n" + route.body);
            break;
        case Route::Kind::Stall:
            ++holding_;
            while (!stop_) {
                pollfd watch{client, POLLIN, 0};
                // Anything the client still sends is read and dropped. A result of 0 or less means
                // it has hung up, which ends the hold before the server stops.
                if (poll(&watch, 1, 20) > 0 && recv(client, buffer, sizeof buffer, 0) <= 0) break;
            }
            --holding_;
            break;
        case Route::Kind::Huge:
        case Route::Kind::HugeWithoutLength: {
            // 50 MB is exactly 800 chunks of 64 KB, so a client that reads to the end gets the
            // length announced in the header.
            const size_t size = 50u * 1024 * 1024;
            std::string head = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n";
            // Without this header nothing announces the size, so the client can find the body too
            // large only by counting what arrives.
            if (route.kind == Route::Kind::Huge)
                head += "Content-Length: " + std::to_string(size) + "\r\n";
            Send(client, head + "Connection: close\r\n\r\n");
            const std::string chunk(64 * 1024, '\x89');
            for (size_t sent = 0; sent < size && !stop_; sent += chunk.size())
                if (!Send(client, chunk)) break;
            break;
        }
        }
        close(client);
    }

    // Returns false once the connection is broken. send() may take just part of the data, hence
    // the loop, and MSG_NOSIGNAL turns a closed connection into an error return where SIGPIPE
    // would end the whole test program.
    static bool Send(int client, const std::string& data) {
        size_t done = 0;
        while (done < data.size()) {
            ssize_t sent = send(client, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (sent <= 0) return false;
            done += static_cast<size_t>(sent);
        }
        return true;
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> holding_{0};
    std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};

std::string Png(int width, int height) {
    platform::Bitmap image;
    image.width = width;
    image.height = height;
    // Four bytes a pixel, so 64 x 32 makes 8192 bytes. The cast comes first so that the product is
    // computed as size_t and not as int.
    image.pixels.assign(static_cast<size_t>(width) * height * 4, 200);
    std::vector<uint8_t> bytes = platform::ImageFile::EncodePng(image);
    return {bytes.begin(), bytes.end()};
}

// A small file whose header claims a picture of 4096 x 4096.
std::string GiantPng() {
    std::string png = Png(1, 1);
    // A PNG starts with an 8-byte signature, then the header chunk's length and type of 4 bytes
    // each, so the width is at 16 and the height at 20, high byte first: 4096 becomes 0, 0, 16, 0.
    // The chunk's checksum and the pixel data still belong to the 1 x 1 picture.
    for (int offset : {16, 20}) {
        const uint32_t side = 4096;
        png[offset] = static_cast<char>(side >> 24);
        png[offset + 1] = static_cast<char>((side >> 16) & 255);
        png[offset + 2] = static_cast<char>((side >> 8) & 255);
        png[offset + 3] = static_cast<char>(side & 255);
    }
    return png;
}

struct Outcome {
    bool shown = false;
    bool finished = false;
    int frames = 0;
    // Frames that began and ended with the server holding a connection.
    int framesWhileHeld = 0;
    std::string line; ///< the banner's warning, if any
    std::string appUrl;
    int pictureWidth = 0;
};

// One run of the shipped banner template against the list at `listPath`.
Outcome Play(LocalServer& server, const std::string& listPath, long totalTimeoutMs = 4000) {
    testing_support::TestWorld test;
    testing_support::UseShippedContent();
    // This flag is static and outlives a run, so it is cleared to start each one alike.
    CrossPromoData::isCrossShowed = false;
    std::string error;
    platform::Template* source =
        platform::Resources::LoadTemplate("templates/ui/cross_promo_banner.json", &error);
    EXPECT_NE(source, nullptr) << error;
    if (!source) return {};
    platform::GameObject* root = platform::Instantiate(*source);
    auto* banner = root->GetComponentInChildren<CrossPromoBanner>();
    // The path still holds {0} and {1}; the request arrives with them filled in, so
    // "/good/{0}/{1}" must match the route "/good/groundwork/android".
    banner->bannerServerURL = server.base() + listPath;
    banner->totalTimeoutMs = totalTimeoutMs;
    banner->connectTimeoutMs = 2000;

    Outcome out;
    // A banner that never finishes ends the loop after 30 s and is reported through out.finished,
    // so the test cannot hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!banner->finished() && std::chrono::steady_clock::now() < deadline) {
        // Sampled before and after the step, so a frame in which the hold starts or ends is not
        // counted. A step that blocked until the timeout would leave this count near zero.
        const bool held = server.holding() > 0;
        test.Step();
        ++out.frames;
        if (held && server.holding() > 0) ++out.framesWhileHeld;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    out.finished = banner->finished();
    out.shown = banner->shown() && root->GetComponent<platform::Canvas>()->enabled();
    out.appUrl = banner->bannerAppURL;
    if (banner->uiBannerImg && !banner->uiBannerImg->sprite.empty())
        out.pictureWidth = platform::Texture2D::Load(banner->uiBannerImg->sprite)->width();
    // Warnings are joined without a separator, so a second one shows up as another "Cross
    // promotion:" past the start of the text; the test searches for that.
    for (const auto& entry : platform::Log::Captured())
        if (entry.text.rfind("Cross promotion:", 0) == 0 &&
            entry.level == platform::LogLevel::Warning)
            out.line += entry.text;
    return out;
}

} // namespace

TEST(CrossPromoDownloads, AListAndAPictureShowTheBannerAndEveryFailureLeavesItHidden) {
    LocalServer server;
    using Kind = LocalServer::Route::Kind;
    const std::string base = server.base();
    // Two entries for the same picture, the first with the running game's own id, so a good list
    // also proves that this entry is passed over.
    auto list = [&](const std::string& picture) {
        return LocalServer::Route{Kind::Body, 200,
                                  base + picture + ";org.groundwork.game\r\n" + base + picture +
                                      ";com.other.game;1234\r\n"};
    };
    server.Set("/good/groundwork/android", list("/pic.png"));
    // The width of 64 is checked later, to show that the picture on screen is the one served here.
    server.Set("/pic.png", {Kind::Body, 200, Png(64, 32)});
    server.Set("/stall/groundwork/android", {Kind::Stall});
    server.Set("/big/groundwork/android", list("/big.png"));
    server.Set("/big.png", {Kind::Huge});
    server.Set("/bigstream/groundwork/android", list("/bigstream.png"));
    server.Set("/bigstream.png", {Kind::HugeWithoutLength});
    server.Set("/garbage/groundwork/android", list("/garbage.png"));
    // Sent with status 200, so it has to be refused for its content.
    server.Set("/garbage.png", {Kind::Body, 200, std::string(5000, 'x')});
    server.Set("/giant/groundwork/android", list("/giant.png"));
    server.Set("/giant.png", {Kind::Body, 200, GiantPng()});
    server.Set("/empty/groundwork/android", {Kind::Body, 200, ""});
    // Two redirects are followed; a loop ends at the redirect limit; no other scheme is
    // followed.
    server.Set("/moved/groundwork/android", {Kind::Body, 302, "", "/moved2"});
    server.Set("/moved2", {Kind::Body, 301, "", "/good/groundwork/android"});
    server.Set("/loop/groundwork/android", {Kind::Body, 302, "", "/loop/groundwork/android"});
    server.Set("/elsewhere/groundwork/android", {Kind::Body, 302, "", "file:///etc/passwd"});
    server.Set("/onlyself/groundwork/android",
               {Kind::Body, 200, base + "/pic.png;org.groundwork.game"});

    // The running game is never advertised: only the other entry can be picked.
    Outcome good = Play(server, "/good/{0}/{1}");
    EXPECT_TRUE(good.shown) << good.line;
    EXPECT_EQ(good.appUrl, "market://details?id=com.other.game");
    EXPECT_EQ(good.pictureWidth, 64);
    EXPECT_EQ(good.line, "");
    Outcome moved = Play(server, "/moved/{0}/{1}");
    EXPECT_TRUE(moved.shown) << moved.line;

    // The reason is a piece of text that the warning must contain, which ties each failure to its
    // own cause.
    struct Case {
        const char* path;
        const char* reason;
        long timeoutMs;
    };
    for (const Case& c :
         {Case{"/missing/{0}/{1}", "HTTP status 404", 4000},
          Case{"/stall/{0}/{1}", "Timeout", 1500}, Case{"/big/{0}/{1}", "larger than", 8000},
          Case{"/bigstream/{0}/{1}", "larger than", 8000},
          Case{"/garbage/{0}/{1}", "not a picture", 4000},
          Case{"/giant/{0}/{1}", "larger than 2048 a side", 4000},
          Case{"/empty/{0}/{1}", "is empty", 4000},
          Case{"/onlyself/{0}/{1}", "holds no game to show", 4000}}) {
        // The stall case has a short limit because it waits it out in full. The two 50 MB cases
        // get 8 s so that the size limit ends them before the clock does.
        Outcome out = Play(server, c.path, c.timeoutMs);
        EXPECT_TRUE(out.finished) << c.path;
        EXPECT_FALSE(out.shown) << c.path;
        EXPECT_NE(out.line.find(c.reason), std::string::npos) << c.path << ": " << out.line;
        EXPECT_EQ(out.line.find("Cross promotion:", 1), std::string::npos)
            << c.path << " gives one line: " << out.line;
        if (std::string(c.path).rfind("/stall", 0) == 0)
            EXPECT_GT(out.framesWhileHeld, 20) << "the frames ran on while the server held on";
    }
}
