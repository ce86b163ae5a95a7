#pragma once

#include <functional>
#include <string>

namespace engine {

// Opens a web page in the system's browser. Only http and https addresses are accepted. The
// window back end installs the handler; without one (headless) the link is only logged as
// "Open link: <url>". No shell is involved.
bool OpenExternalLink(const std::string& url);
void SetOpenLinkHandler(std::function<bool(const std::string&)> handler);

}  // namespace engine
