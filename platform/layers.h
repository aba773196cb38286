// Tags and the 32 named layers. Layer masks select layers for casts (bit n = layer n).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/reflect.h"

namespace hh {

struct LayerMask {
  std::uint32_t value = 0;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(std::uint32_t v) : value(v) {}
  static constexpr LayerMask all() { return LayerMask(0xFFFFFFFFu); }
  static constexpr LayerMask none() { return LayerMask(0u); }
  constexpr bool contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1u); }
  constexpr LayerMask operator~() const { return LayerMask(~value); }
  constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }

  // Layer number of a name, -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  // Name of a layer number ("" for an unnamed one).
  static std::string_view LayerToName(int layer);
  // Mask of the named layers; unknown names add nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
};

// Layer numbers fixed for the game (names as scenes and the game code use them).
namespace layers {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int DoorMainLayer = 8;
inline constexpr int LockLayer = 9;
inline constexpr int Player = 10;
inline constexpr int Enemy = 11;
inline constexpr int Minimap = 12;
inline constexpr int Pick = 13;
inline constexpr int Trigger = 14;
inline constexpr int Glass = 15;
}  // namespace layers

class Tags {
 public:
  // Whether the tag is one of the project's defined tags.
  static bool IsDefined(std::string_view tag);
};

// In scene files a mask is a list of layer names ([Default, LockLayer]), "everything", "nothing",
// or an integer.
template <>
struct FieldTraits<LayerMask> {
  static void read(const FieldNode& n, LayerMask& v, LoadContext& ctx);
  static void write(FieldWriter& w, const LayerMask& v);
};

}  // namespace hh
