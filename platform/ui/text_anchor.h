// Where text sits in its rectangle. Scene files write the names: UpperLeft, UpperCenter,
// UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight.
#pragma once

#include "platform/reflect.h"

namespace hh {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// 0 left / top, 0.5 centre, 1 right / bottom.
inline float AnchorX(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
inline float AnchorY(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

template <>
struct FieldTraits<TextAnchor> {
  static void read(const FieldNode& n, TextAnchor& v, LoadContext& ctx);
  static void write(FieldWriter& w, const TextAnchor& v);
};

}  // namespace hh
