// Whether the desktop has a network: an interface other than the loopback that is up.
#include <ifaddrs.h>
#include <net/if.h>

#include "platform/rating/RatingPrompt.h"

namespace rummy {

bool RatingPrompt::NetworkReachable() {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return false;
  bool up = false;
  for (const ifaddrs* i = interfaces; i && !up; i = i->ifa_next)
    up = i->ifa_addr && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK);
  freeifaddrs(interfaces);
  return up;
}

}  // namespace rummy
