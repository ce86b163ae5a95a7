/*
 * Fetches a web address with libcurl, blocking in HttpGet or on a detached thread in HttpGetAsync.
 * The address and the network are checked before curl is touched; the body then gathers in a Sink
 * on the caller's stack, which refuses data past the cap. Failures come back as text in the result
 * with ok left false, and the asynchronous form posts that same result to the main thread.
 */
#include "engine/platform/Http.h"

#include "engine/platform/MainThread.h"
#include "engine/platform/Network.h"

#include <curl/curl.h>

#include <mutex>
#include <thread>

namespace engine {

namespace {

struct Sink {
    std::string body;
    size_t maxBytes = 0;
    bool overflow = false;
};

// Called by curl for each piece of the decoded body. Returning a count other than the one offered
// makes curl stop with a write error, so the overflow flag is what lets HttpGet name the real
// cause.
size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const size_t n = size * count;
    if (sink->body.size() + n > sink->maxBytes) {
        sink->overflow = true;
        return 0;  // aborts the transfer
    }
    sink->body.append(data, n);
    return n;
}

// Transfers may start on several threads at once, and call_once makes the later ones wait until
// the global set-up is finished.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Only `s` is folded to lower case, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool IsWebAddress(std::string_view url) {
    size_t hostStart;
    if (StartsWithNoCase(url, "http://")) hostStart = 7;
    else if (StartsWithNoCase(url, "https://")) hostStart = 8;
    else return false;
    if (url.size() <= hostStart || url[hostStart] == '/') return false;
    // The cast keeps bytes from 0x80 up from counting as negative, and so as control characters,
    // where char is signed.
    for (const char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

HttpResult HttpGet(const std::string& url, const HttpOptions& options) {
    HttpResult result;
    if (!IsWebAddress(url)) {
        result.error = "not an http or https address";
        return result;
    }
    if (!Network::IsReachable()) {
        result.error = "the network is not reachable";
        return result;
    }
    InitCurlOnce();
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot start a transfer";
        return result;
    }
    Sink sink;
    sink.maxBytes = options.maxBytes;
    char errorText[CURL_ERROR_SIZE] = "";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Zero or less turns following off, so a 302 then ends as a failure with that status.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, options.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    // Stops early when the server announces too large a size; OnData still counts what arrives,
    // since a size may be absent or describe the compressed body.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBytes));
    // Without this curl may use signals for time-outs, which does not suit a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Velkara");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode rc = curl_easy_perform(curl);
    // The status must be read before the cleanup frees the handle. It can be 200 even when the
    // transfer failed later, so callers should go by `ok`.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    curl_easy_cleanup(curl);

    if (rc != CURLE_OK) {
        if (sink.overflow || rc == CURLE_FILESIZE_EXCEEDED)
            result.error = "the reply is larger than " + std::to_string(options.maxBytes) + " bytes";
        else
            result.error = errorText[0] ? errorText : curl_easy_strerror(rc);
        return result;
    }
    // Moved before the status check, so a 404 reply keeps its body for the caller; a broken
    // transfer returns none.
    result.body = std::move(sink.body);
    if (result.status < 200 || result.status > 299) {
        result.error = "HTTP status " + std::to_string(result.status);
        return result;
    }
    result.ok = true;
    return result;
}

// The callback comes through the main thread's queue even when HttpGet refuses the address at
// once. An empty callback drops the result.
void HttpGetAsync(std::string url, HttpOptions options, std::function<void(HttpResult)> onMainThread) {
    // Detached: a transfer still running at exit must not hold the process up.
    std::thread([url = std::move(url), options, done = std::move(onMainThread)]() mutable {
        HttpResult result = HttpGet(url, options);
        MainThread::Post([done = std::move(done), result = std::move(result)]() mutable {
            if (done) done(std::move(result));
        });
    }).detach();
}

}  // namespace engine
