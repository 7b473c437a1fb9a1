#pragma once
// Network reachability from the operating system's interfaces: no up interface besides the
// loopback means no network; a carrier-data interface (wwan*, rmnet*, ppp*) alone means mobile
// data; any other up interface (Wi-Fi, cable) means a local network.
#include <string>
#include <vector>

#include "platform/Services.h"

namespace Platform {

/// One network interface as the operating system lists it.
struct NetworkInterface {
    std::string name;
    bool up = false;
    bool loopback = false;
};

class SystemNetworkReachability : public NetworkReachability {
public:
    /// Asks the operating system now.
    Reachability Get() const override { return Classify(ListInterfaces()); }

    /// The reachability a set of interfaces gives.
    static Reachability Classify(const std::vector<NetworkInterface>& interfaces);
    /// The interfaces, from getifaddrs, or from /sys/class/net when that fails.
    static std::vector<NetworkInterface> ListInterfaces();
};

}  // namespace Platform
