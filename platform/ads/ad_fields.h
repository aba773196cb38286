// Scene-file and dump support for the ad SDK types that components keep in their fields.
#pragma once

#include "platform/ads/ad_network.h"
#include "platform/reflect.h"

namespace hh {

// A banner position is written by name ("BottomLeft").
template <>
struct FieldTraits<BannerPosition> {
  static void read(const FieldNode& n, BannerPosition& v, LoadContext& ctx);
  static void write(FieldWriter& w, const BannerPosition& v);
};

}  // namespace hh
