#pragma once
#include <string>

namespace vo {

// Whether a numeric address lies on a network this machine is directly attached to (the subnet of one of its
// interfaces' addresses, loopback included, or IPv6 link-local). Discovery results pointing anywhere else are
// not followed: a service record on the local network cannot send our data off it.
bool isOnAttachedNetwork(const std::string& address);

} // namespace vo
