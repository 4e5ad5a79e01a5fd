#pragma once
// Whether the device can reach a network. On a desktop: any interface other
// than loopback is up and running with an address. Tests pin the answer.

#include <optional>

namespace engine {

enum class NetworkReachability {
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

class Network {
  public:
    static NetworkReachability reachability();
    static bool reachable() { return reachability() != NetworkReachability::NotReachable; }
    // Every answer is `value` until cleared with nothing.
    static void SetOverride(std::optional<NetworkReachability> value);
};

}  // namespace engine
