#pragma once

namespace engine {

// Whether the device may reach the network. There is no probing: the app's --offline switch
// (and tests) turn it off, and every network client checks it before a request.
class Network {
public:
    static bool IsReachable();
    static void SetReachable(bool reachable);
};

}  // namespace engine
