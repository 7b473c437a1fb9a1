/*
 * Checks how a list of network interfaces is reduced to one reachability answer, with made-up
 * lists for the rule itself and the machine's own list for the system query.
 */
#include <gtest/gtest.h>

#include "app/common/SystemNetworkReachability.h"

using namespace Platform;

namespace {

TEST(SystemNetworkReachabilityTest, ClassifiesInterfaceSets) {
    struct Case {
        const char* what;
        std::vector<NetworkInterface> interfaces;
        Reachability expected;
    };
    // The two flags are up and loopback, in that order. Loopback is up here, yet it never counts
    // as a connection.
    const NetworkInterface lo{"lo", true, true};
    // When a carrier interface and a local one are both up, the local one wins; with wlan0 down,
    // wwan0 decides.
    const Case cases[] = {
        {"nothing", {}, Reachability::NotReachable},
        {"loopback only", {lo}, Reachability::NotReachable},
        {"Wi-Fi down", {lo, {"wlan0", false, false}}, Reachability::NotReachable},
        {"cable", {lo, {"eth0", true, false}}, Reachability::ViaLocalAreaNetwork},
        {"modem", {lo, {"wwan0", true, false}}, Reachability::ViaCarrierData},
        {"phone radio", {{"rmnet_data0", true, false}}, Reachability::ViaCarrierData},
        {"dial-up", {{"ppp0", true, false}}, Reachability::ViaCarrierData},
        {"modem and Wi-Fi", {{"wwan0", true, false}, {"wlan0", true, false}}, Reachability::ViaLocalAreaNetwork},
        {"modem up, Wi-Fi down", {{"wlan0", false, false}, {"wwan0", true, false}}, Reachability::ViaCarrierData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SystemNetworkReachability::Classify(c.interfaces), c.expected);
    }
}

TEST(SystemNetworkReachabilityTest, ListsTheMachinesInterfacesOnce) {
    const auto interfaces = SystemNetworkReachability::ListInterfaces();
    // Compares each pair once; a machine with one interface or none passes with nothing to
    // compare.
    for (std::size_t i = 0; i < interfaces.size(); ++i)
        for (std::size_t j = i + 1; j < interfaces.size(); ++j) EXPECT_NE(interfaces[i].name, interfaces[j].name);
    SystemNetworkReachability reachability;
    (void)reachability.Get();  // whatever this machine has, asking must be safe
}

}  // namespace
