/*
 * Translates layer names to numbers and bit masks, checks tags against a fixed list, and reads and
 * writes masks as scene fields. Lookups scan constant tables, and both mask builders rely on
 * NameToLayer(). They differ on an unknown name: GetMask() skips it, while the field reader
 * reports it through fail().
 */
#include "platform/layers.h"

#include <array>

namespace hh {

namespace {
// The position is the layer number, so the order must agree with the constants in namespace
// layers: "DoorMainLayer" sits at index 8.
constexpr std::array<std::string_view, 32> kLayerNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
    "DoorMainLayer", "LockLayer", "Player", "Enemy", "Minimap", "Pick", "Trigger", "Glass",
    "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "", ""};

constexpr std::array<std::string_view, 13> kTags = {
    "Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController",
    "Enemy", "Pick", "Door", "Lock", "Donut", "Waypoint"};
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so an empty name would otherwise match one of them.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (kLayerNames[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

std::string_view LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return kLayerNames[static_cast<std::size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask m;
  for (auto n : names) {
    int l = NameToLayer(n);
    // "Default" and "Player" give 1 | 1024 = 1025. The unsigned 1u keeps the shift valid for layer
    // 31.
    if (l >= 0) m.value |= 1u << l;
  }
  return m;
}

bool Tags::IsDefined(std::string_view tag) {
  for (auto t : kTags)
    if (t == tag) return true;
  return false;
}

void FieldTraits<LayerMask>::read(const FieldNode& n, LayerMask& v, LoadContext&) {
  if (n.isScalar()) {
    const std::string& s = n.scalar();
    if (s == "everything") {
      v = LayerMask::all();
      return;
    }
    if (s == "nothing") {
      v = LayerMask::none();
      return;
    }
    v = LayerMask(static_cast<std::uint32_t>(n.asInt()));
    return;
  }
  if (!n.isSequence()) n.fail("expected a list of layer names");
  // The list replaces the value v came in with instead of adding to it.
  v = LayerMask::none();
  for (std::size_t i = 0; i < n.size(); ++i) {
    std::string name = n[i].asString();
    int l = LayerMask::NameToLayer(name);
    if (l < 0) n[i].fail("unknown layer '" + name + "'");
    v.value |= 1u << l;
  }
}

// Names are not written back: [Default, LockLayer] comes out as 513, which read() takes through
// its integer branch.
void FieldTraits<LayerMask>::write(FieldWriter& w, const LayerMask& v) { w.integer(v.value); }

}  // namespace hh
