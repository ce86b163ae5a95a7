/*
 * Runs the HTTP client against a real server on the loopback address, then checks which links
 * OpenExternalLink passes on. LocalServer answers on its own thread while the test thread sends
 * requests, so every outcome except the refused ones crosses a real socket. Asynchronous results
 * come back through the MainThread queue and need RunPending to be delivered. The network switch,
 * the link handler and the log settings are process-wide, so each test that changes them restores
 * them.
 */
#include "engine/platform/Http.h"
#include "engine/platform/Log.h"
#include "engine/platform/MainThread.h"
#include "engine/platform/Network.h"
#include "engine/platform/OpenLink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace engine;

namespace {

// A tiny HTTP/1.0 server on 127.0.0.1 with a few fixed routes, one connection at a time.
class LocalServer {
public:
    LocalServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // Zeroed, so the port is 0 and the system picks a free one; getsockname reads it back
        // below.
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 16);
        // Started last: fd_ and port_ are set by now and do not change while the thread runs, so
        // they need no lock. A request sent at once waits in the listen backlog.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalServer() {
        // The order matters: the thread must see the flag and end before the socket it polls is
        // closed.
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    void Serve() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // Waits at most 20 ms at a time so that stop_ is noticed; a bare accept would block
            // until the next client came.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            Handle(c);
            ::close(c);
        }
    }
    void Handle(int c) {
        std::string request;
        char buf[2048];
        // The headers may arrive in several pieces, so reading goes on until the blank line that
        // ends them.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            // The client hung up or the read failed: no reply is sent, and Serve still closes the
            // connection.
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        // The path stands between the first two spaces: "GET /ok HTTP/1.1" gives "/ok".
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        if (path == "/ok") return Reply(c, "200 OK", "", "hello");
        if (path == "/missing") return Reply(c, "404 Not Found", "", "nope");
        if (path == "/big") return Reply(c, "200 OK", "", std::string(100000, 'b'));
        if (path == "/unsized") return Reply(c, "200 OK", "", std::string(100000, 'u'), false);
        if (path.rfind("/hop/", 0) == 0) {
            // The number is how many redirects remain: /hop/3 leads through 2 and 1 to 0, which
            // answers with a body.
            const int left = std::stoi(path.substr(5));
            if (left == 0) return Reply(c, "200 OK", "", "landed");
            return Reply(c, "302 Found", "Location: /hop/" + std::to_string(left - 1) + "\r\n", "");
        }
        if (path == "/to-file") return Reply(c, "302 Found", "Location: file:///etc/passwd\r\n", "");
        if (path == "/slow") {
            // Takes about a second, well past the 200 ms time-out of the test; checking stop_ lets
            // the destructor join early.
            for (int i = 0; i < 100 && !stop_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return Reply(c, "200 OK", "", "late");
        }
        Reply(c, "500 Internal Server Error", "", "");
    }
    // With sized false there is no Content-Length, and the body ends where the connection closes.
    // MSG_NOSIGNAL keeps a client that has already hung up from ending the process with SIGPIPE.
    static void Reply(int c, const std::string& status, const std::string& headers, const std::string& body,
                      bool sized = true) {
        std::string out = "HTTP/1.0 " + status + "\r\n" + headers;
        if (sized) out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        out += "\r\n" + body;
        ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
    }

    int fd_ = -1;
    int port_ = 0;
    // Atomic because the destructor sets it while Serve reads it on the other thread.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace

TEST(Http, GetOutcomes) {
    LocalServer server;
    HttpOptions small;
    small.maxBytes = 1000;
    HttpOptions quick;
    quick.totalTimeoutMs = 200;
    // status is the last HTTP status received, or 0 when there was none, as after a time-out or a
    // refused address.
    struct Case { const char* name; std::string url; HttpOptions options; bool ok; long status; std::string body; };
    // A 404 keeps its body although ok is false, while a body over the cap is dropped whole,
    // whether or not its length was announced. Three redirects are followed; the fourth, or one to
    // another scheme, ends the request with status 302.
    const Case cases[] = {
        {"plain", server.Url("/ok"), {}, true, 200, "hello"},
        {"not found", server.Url("/missing"), {}, false, 404, "nope"},
        {"over the cap", server.Url("/big"), small, false, 200, ""},
        {"over the cap without a length", server.Url("/unsized"), small, false, 200, ""},
        {"within the redirect limit", server.Url("/hop/3"), {}, true, 200, "landed"},
        {"past the redirect limit", server.Url("/hop/4"), {}, false, 302, ""},
        {"redirect to another scheme", server.Url("/to-file"), {}, false, 302, ""},
        {"time-out", server.Url("/slow"), quick, false, 0, ""},
        {"file scheme", "file:///etc/passwd", {}, false, 0, ""},
        {"ftp scheme", "ftp://127.0.0.1/", {}, false, 0, ""},
        {"space in address", server.Url("/ok x"), {}, false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResult r = HttpGet(c.url, c.options);
        EXPECT_EQ(r.ok, c.ok) << r.error;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        // An error text is present exactly when the request did not succeed.
        EXPECT_EQ(r.error.empty(), c.ok);
    }
}

TEST(Http, OfflineRefusesAtOnce) {
    LocalServer server;
    // The server is up, so only the switch can make this request fail.
    Network::SetReachable(false);
    const HttpResult r = HttpGet(server.Url("/ok"));
    Network::SetReachable(true);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("network"), std::string::npos);
}

TEST(Http, AsyncResultArrivesOnTheMainThread) {
    LocalServer server;
    const auto mainId = std::this_thread::get_id();
    bool done = false;
    HttpGetAsync(server.Url("/ok"), {}, [&](HttpResult r) {
        EXPECT_EQ(std::this_thread::get_id(), mainId);
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.body, "hello");
        done = true;
    });
    // Even if the transfer has already finished, the callback waits for RunPending. It thus runs
    // on this thread, and done needs no atomic.
    EXPECT_FALSE(done);
    // Bounds the wait, so a lost callback fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done && std::chrono::steady_clock::now() < deadline) {
        MainThread::RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(done);
}

TEST(OpenLink, OnlyWebAddressesReachTheHandler) {
    Log::SetEcho(false);
    Log::StartCapture();
    // With no handler set, an accepted link is logged and counts as opened.
    EXPECT_TRUE(OpenExternalLink("https://example.org/velkara"));
    EXPECT_TRUE(Log::Contains("Open link: https://example.org/velkara"));

    std::vector<std::string> opened;
    SetOpenLinkHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // Other schemes, addresses without a host, and text with spaces or line breaks are refused.
    const char* refused[] = {"javascript:alert(1)", "file:///etc/passwd", "https://", "https:///x", "http://a b",
                             "; rm -rf ~", "", "HTTPS:", "http://x\n"};
    for (const char* url : refused) EXPECT_FALSE(OpenExternalLink(url)) << url;
    // The scheme matches in any case, and the handler gets the address unchanged.
    EXPECT_TRUE(OpenExternalLink("HTTP://Example.org"));
    // The handler refers to the local list, so it is removed before the test returns.
    SetOpenLinkHandler(nullptr);
    EXPECT_EQ(opened, (std::vector<std::string>{"HTTP://Example.org"}));
    Log::StopCapture();
    Log::SetEcho(true);
}
