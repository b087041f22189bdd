/*
 * Tests a numeric address against the subnets of the interfaces that are up.
 */
#include "platform/AttachedNetwork.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace vo {

bool isOnAttachedNetwork(const std::string& text) {
    QHostAddress address;
    // Only numeric text parses here; a host name is refused, not looked up.
    if (!address.setAddress(QString::fromStdString(text))) return false;
    if (address.isLoopback() || address.isLinkLocal()) return true;
    for (const QNetworkInterface& interface : QNetworkInterface::allInterfaces()) {
        if (!(interface.flags() & QNetworkInterface::IsUp)) continue;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            if (entry.ip().protocol() == address.protocol() && entry.prefixLength() >= 0 &&
                address.isInSubnet(entry.ip(), entry.prefixLength()))
                return true;
        }
    }
    return false;
}

} // namespace vo
