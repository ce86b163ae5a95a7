/*
 * Refuses addresses that IsWebAddress rejects, logs the others and passes them to one process-wide
 * handler. The handler is copied under the mutex and called after its release, so it may install
 * another handler or open a further link without deadlock.
 */
#include "engine/platform/OpenLink.h"

#include "engine/platform/Http.h"
#include "engine/platform/Log.h"

#include <mutex>

namespace engine {

namespace {

struct LinkState {
    std::mutex mutex;
    std::function<bool(const std::string&)> handler;
};

LinkState& TheLinks() {
    static LinkState state;
    return state;
}

}  // namespace

void SetOpenLinkHandler(std::function<bool(const std::string&)> handler) {
    LinkState& s = TheLinks();
    std::lock_guard lock(s.mutex);
    s.handler = std::move(handler);
}

bool OpenExternalLink(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("Open link refused (not an http or https address): " + url);
        return false;
    }
    std::function<bool(const std::string&)> handler;
    {
        LinkState& s = TheLinks();
        std::lock_guard lock(s.mutex);
        handler = s.handler;
    }
    Log::Info("Open link: " + url);
    // Without a handler, logging the link counts as success.
    if (!handler) return true;
    const bool opened = handler(url);
    if (!opened) Log::Warning("The system could not open the link: " + url);
    return opened;
}

}  // namespace engine
