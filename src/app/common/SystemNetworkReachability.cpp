/*
 * Lists the machine's network interfaces and reduces them to one reachability answer.
 * ListInterfaces asks getifaddrs, or reads sysfs when that call fails; both ways go through
 * AddOrMerge, so a name appears once in the list. Classify works on that list alone and asks the
 * system nothing.
 */
#include "app/common/SystemNetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace Platform {

namespace {

bool IsCarrierData(std::string_view name) {
    for (const std::string_view prefix : {"wwan", "rmnet", "ppp"})
        if (name.substr(0, prefix.size()) == prefix) return true;
    return false;
}

void AddOrMerge(std::vector<NetworkInterface>& out, const std::string& name, unsigned flags) {
    // getifaddrs lists an interface once per address family.
    auto it = std::find_if(out.begin(), out.end(), [&](const NetworkInterface& i) { return i.name == name; });
    if (it == out.end()) {
        out.push_back({name, false, false});
        // push_back may move the vector's storage, so the iterator is taken afresh.
        it = out.end() - 1;
    }
    it->up = it->up || (flags & IFF_UP) != 0;
    it->loopback = it->loopback || (flags & IFF_LOOPBACK) != 0;
}

std::vector<NetworkInterface> FromSysfs() {
    std::vector<NetworkInterface> out;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
        std::ifstream flagsFile(entry.path() / "flags");
        unsigned flags = 0;
        // The file holds hex text: 0x1003 has bit 0x1 (IFF_UP) set. An entry without readable
        // flags is left out.
        if (flagsFile >> std::hex >> flags) AddOrMerge(out, entry.path().filename().string(), flags);
    }
    return out;
}

}  // namespace

Reachability SystemNetworkReachability::Classify(const std::vector<NetworkInterface>& interfaces) {
    bool carrier = false;
    for (const NetworkInterface& i : interfaces) {
        if (!i.up || i.loopback) continue;
        // Wi-Fi or cable next to a modem carries the traffic, as phones route it.
        if (!IsCarrierData(i.name)) return Reachability::ViaLocalAreaNetwork;
        // Only remembered, as a later interface may decide otherwise: wwan0 then wlan0, both up,
        // gives ViaLocalAreaNetwork.
        carrier = true;
    }
    return carrier ? Reachability::ViaCarrierData : Reachability::NotReachable;
}

std::vector<NetworkInterface> SystemNetworkReachability::ListInterfaces() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return FromSysfs();
    std::vector<NetworkInterface> out;
    // The names are copied into strings here, before freeifaddrs releases the list they point
    // into.
    for (const ifaddrs* a = list; a; a = a->ifa_next)
        if (a->ifa_name) AddOrMerge(out, a->ifa_name, a->ifa_flags);
    ::freeifaddrs(list);
    return out;
}

}  // namespace Platform
