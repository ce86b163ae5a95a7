#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct HttpOptions {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
    size_t maxBytes = size_t{8} << 20;  // the body, after any content decoding
    long maxRedirects = 3;
};

struct HttpResult {
    bool ok = false;  // the transfer completed with a 2xx status
    long status = 0;  // 0 when no reply came
    std::string body;
    std::string error;
};

// True for "http://host..." and "https://host..." (any case) without spaces or control characters.
bool IsWebAddress(std::string_view url);

// A blocking GET with libcurl: http and https only (redirects too), time-outs, a body cap enforced
// while downloading, certificates verified. Refused at once while Network::IsReachable() is false.
HttpResult HttpGet(const std::string& url, const HttpOptions& options = {});

// Runs HttpGet on a worker thread and hands the result to `onMainThread` through MainThread::Post.
void HttpGetAsync(std::string url, HttpOptions options, std::function<void(HttpResult)> onMainThread);

}  // namespace engine
