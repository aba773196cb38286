/*
 * Holds a fixed list of surface materials and paints their textures on the CPU. One integer hash
 * feeds it all: noise blends hashed lattice points, fbm stacks octaves of noise, and the pattern
 * functions scale the base colour by them, some adding seams with border. GenerateTexture picks a
 * pattern by the material's name, runs it once per texel with u and v between 0 and 1, then clamps
 * and packs the bytes. The list, built on first use, is the only lasting state, so pixels depend
 * on name, base colour and size alone.
 */
#include "platform/render/materials.h"

#include <algorithm>
#include <cmath>

namespace hh {

namespace {

// Tileable value noise: the lattice wraps every `period` cells, so textures repeat seamlessly.
float hash(int x, int y, int seed) {
  // Unsigned on purpose: these products overflow, which wraps for unsigned types but would be
  // undefined for int.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                    static_cast<std::uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so the result stays below 1; the largest is 16777215 / 16777216.
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

float noise(float u, float v, int period, int seed) {
  float x = u * period, y = v * period;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  // Smoothstep flattens the slope at the lattice points, so neighbouring cells join without a
  // crease.
  fx = fx * fx * (3.f - 2.f * fx);
  fy = fy * fy * (3.f - 2.f * fy);
  // With period 4 and u = 0.9, x is 3.6 and the right-hand neighbour 4 wraps to 0, the point the
  // next repeat starts on. The second % handles negative indices: -1 becomes 3.
  auto at = [&](int i, int j) { return hash(((i % period) + period) % period, ((j % period) + period) % period, seed); };
  float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
  return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Each octave doubles the lattice and halves the weight. A doubled whole period still wraps at the
// repeat, so the sum tiles like its parts. Dividing by the weights (0.875 for three octaves)
// brings the result back to 0..1; octaves must be at least 1, or that divisor is 0.
float fbm(float u, float v, int period, int octaves, int seed) {
  float sum = 0.f, amp = 0.5f, norm = 0.f;
  for (int o = 0; o < octaves; ++o) {
    sum += amp * noise(u, v, period << o, seed + o);
    norm += amp;
    amp *= 0.5f;
  }
  return sum / norm;
}

float frac(float x) { return x - std::floor(x); }
Vec3 rgb(const Vec4& c) { return Vec3(c); }

// Softened line mask: 1 inside a line of `width` (in cell units) at the cell border, else 0.
float border(float f, float width) {
  // Distance to the nearer cell edge, so each of two adjoining cells draws half the line. The mask
  // fades over a further 0.01 of a cell: with width 0.03 it is 1 at d = 0.03, 0.5 at 0.035 and 0
  // from 0.04.
  float d = std::min(f, 1.f - f);
  return 1.f - std::clamp((d - width) / 0.01f, 0.f, 1.f);
}

Vec3 woodFloor(const Vec4& base, float u, float v) {
  const int planks = 8;  // across one repeat
  float pu = u * planks;
  int col = static_cast<int>(pu);
  // Each row of planks has its end joints at its own offset.
  float shift = hash(col, 7, 11);
  float pv = frac(v * 2.f + shift);
  int piece = static_cast<int>(std::floor(v * 2.f + shift));
  float tone = 0.8f + 0.35f * hash(col, piece, 3);
  // pu * 9 runs through 72 whole cycles over one repeat, so the grain meets itself at the u edge;
  // the fbm term bends the lines.
  float grain = 0.5f + 0.5f * std::sin((pu * 9.f + fbm(u, v, 4, 3, 5) * 6.f) * 6.2831f);
  float streak = fbm(u * 1.f, v, 16, 3, 9);
  Vec3 c = rgb(base) * tone * (0.82f + 0.12f * grain + 0.16f * streak);
  // The widths are fractions of differently sized cells. At 2 m per repeat a plank is 0.25 m by 1
  // m, so 0.03 gives 7.5 mm at the sides and 0.006 gives 6 mm at the ends.
  float gap = std::max(border(frac(pu), 0.03f), border(pv, 0.006f));
  return glm::mix(c, rgb(base) * 0.35f, gap);
}

Vec3 wallpaper(const Vec4& base, float u, float v) {
  // Broad stripes with a quiet diamond print on the lighter ones.
  float stripe = frac(u * 6.f);
  bool light = stripe < 0.62f;
  Vec3 c = light ? rgb(base) : rgb(base) * Vec3(0.86f, 0.9f, 0.84f);
  if (light) {
    // Rescaled to the light stripe alone, so du is 0 at its middle and 0.5 at both its edges; du +
    // dv below a limit is a diamond.
    float du = std::abs(stripe / 0.62f - 0.5f);
    float dv = std::abs(frac(v * 8.f) - 0.5f);
    float diamond = du + dv < 0.18f ? 1.f : 0.f;
    c = glm::mix(c, rgb(base) * Vec3(0.8f, 0.74f, 0.7f), diamond * 0.55f);
  }
  float edge = border(stripe, 0.012f);
  c = glm::mix(c, rgb(base) * 0.75f, edge * 0.6f);
  return c * (0.94f + 0.08f * fbm(u, v, 32, 2, 21));
}

Vec3 tiles(const Vec4& base, float u, float v) {
  const int n = 4;
  // u and v are below 1, so the casts act as floor and give 0..3.
  int iu = static_cast<int>(u * n), iv = static_cast<int>(v * n);
  float tone = 0.92f + 0.1f * hash(iu, iv, 31);
  Vec3 c = rgb(base) * tone * (0.97f + 0.05f * fbm(u, v, 16, 2, 33));
  float grout = std::max(border(frac(u * n), 0.025f), border(frac(v * n), 0.025f));
  return glm::mix(c, Vec3(0.55f, 0.55f, 0.52f), grout);
}

Vec3 brick(const Vec4& base, float u, float v) {
  const int rows = 12, perRow = 4;
  float rv = v * rows;
  int row = static_cast<int>(rv);
  // Odd rows move by half a brick. The row count is even, so the alternation carries on across the
  // v edge.
  float ru = u * perRow + (row % 2 ? 0.5f : 0.f);
  int col = static_cast<int>(std::floor(ru));
  // A brick cut by the u edge must have one tone on both sides. In an odd row u = 0.95 gives ru =
  // 4.3, column 4, which wraps to 0, the column found at u = 0.05.
  float tone = 0.78f + 0.3f * hash(col % perRow, row, 41);
  Vec3 c = rgb(base) * tone * (0.85f + 0.25f * fbm(u, v, 24, 3, 43));
  float mortar = std::max(border(frac(ru), 0.02f), border(frac(rv), 0.07f));
  return glm::mix(c, Vec3(0.68f, 0.65f, 0.6f) * (0.9f + 0.15f * noise(u, v, 64, 45)), mortar);
}

Vec3 plaster(const Vec4& base, float u, float v) {
  return rgb(base) * (0.93f + 0.1f * fbm(u, v, 8, 4, 51));
}

// The scaled v covers whole lattice periods (16 and 8), so the streaks still meet at the v edge.
Vec3 metal(const Vec4& base, float u, float v) {
  // Brushed: noise stretched along u.
  float brushed = noise(u, v * 16.f, 128, 61) * 0.5f + noise(u, v * 8.f, 64, 62) * 0.5f;
  return rgb(base) * (0.85f + 0.2f * brushed);
}

Vec3 fabric(const Vec4& base, float u, float v) {
  const float threads = 64.f;
  float wu = 0.5f + 0.5f * std::sin(u * threads * 6.2831f);
  float wv = 0.5f + 0.5f * std::sin(v * threads * 6.2831f);
  // Checkerboard of which thread lies on top. The thread count is even, so the pattern matches
  // across the repeat.
  bool over = (static_cast<int>(u * threads) + static_cast<int>(v * threads)) % 2 == 0;
  float weave = over ? wu : wv;
  return rgb(base) * (0.8f + 0.15f * weave + 0.1f * fbm(u, v, 8, 2, 71));
}

Vec3 speckle(const Vec4& base, float u, float v) { return rgb(base) * (0.95f + 0.06f * fbm(u, v, 16, 3, 81)); }

std::vector<Material> makeLibrary() {
  auto mat = [](std::string name, Vec4 base, float metres, float specular, float shin) {
    Material m;
    m.name = std::move(name);
    m.baseColor = base;
    m.metresPerRepeat = metres;
    m.specular = specular;
    m.shininess = shin;
    return m;
  };
  std::vector<Material> v;
  // Must stay first: indexOf answers 0 for an unknown name.
  v.push_back(mat("default", {0.78f, 0.76f, 0.72f, 1.f}, 2.f, 0.1f, 16.f));
  v.push_back(mat("wood_floor", {0.62f, 0.40f, 0.22f, 1.f}, 2.f, 0.25f, 32.f));
  v.push_back(mat("wallpaper", {0.86f, 0.78f, 0.62f, 1.f}, 1.5f, 0.05f, 8.f));
  v.push_back(mat("tiles", {0.88f, 0.9f, 0.88f, 1.f}, 1.f, 0.4f, 48.f));
  v.push_back(mat("brick", {0.62f, 0.28f, 0.2f, 1.f}, 1.f, 0.05f, 8.f));
  v.push_back(mat("plaster", {0.9f, 0.87f, 0.82f, 1.f}, 3.f, 0.05f, 8.f));
  Material glass = mat("glass", {0.7f, 0.85f, 0.9f, 0.3f}, 0.f, 0.8f, 96.f);
  glass.transparent = true;
  v.push_back(glass);
  v.push_back(mat("metal", {0.7f, 0.7f, 0.72f, 1.f}, 0.f, 0.7f, 64.f));
  v.push_back(mat("fabric", {0.36f, 0.44f, 0.62f, 1.f}, 0.f, 0.02f, 4.f));
  Material unlit = mat("unlit", {1.f, 1.f, 1.f, 1.f}, 0.f, 0.f, 1.f);
  unlit.unlit = true;
  v.push_back(unlit);
  return v;
}

}  // namespace

const std::vector<Material>& Materials::all() {
  // Never changed after construction, so pointers from find and indices from indexOf stay good for
  // the whole run.
  static const std::vector<Material> lib = makeLibrary();
  return lib;
}

const Material* Materials::find(std::string_view name) {
  for (const auto& m : all())
    if (m.name == name) return &m;
  return nullptr;
}

int Materials::indexOf(std::string_view name) {
  const auto& a = all();
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].name == name) return static_cast<int>(i);
  return 0;
}

// A new material needs an entry in makeLibrary and, for its own pattern, a branch here; other
// names get the speckle. A size below 1 is raised to 1.
std::vector<std::uint8_t> Materials::GenerateTexture(const Material& m, int size) {
  size = std::max(size, 1);
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
  auto shade = [&](float u, float v) -> Vec3 {
    const std::string& n = m.name;
    if (n == "wood_floor") return woodFloor(m.baseColor, u, v);
    if (n == "wallpaper") return wallpaper(m.baseColor, u, v);
    if (n == "tiles") return tiles(m.baseColor, u, v);
    if (n == "brick") return brick(m.baseColor, u, v);
    if (n == "plaster") return plaster(m.baseColor, u, v);
    if (n == "metal") return metal(m.baseColor, u, v);
    if (n == "fabric") return fabric(m.baseColor, u, v);
    if (n == "glass" || n == "unlit") return rgb(m.baseColor);
    return speckle(m.baseColor, u, v);
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Texel centres keep u and v strictly inside 0..1 (0.125 to 0.875 for size 4), as the
      // patterns' integer casts expect.
      float u = (x + 0.5f) / size, v = (y + 0.5f) / size;
      // Tones can pass 1. White plaster may come near 1.03, or 263, which would wrap to 7 in a
      // byte.
      Vec3 c = glm::clamp(shade(u, v), Vec3(0.f), Vec3(1.f));
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
      p[0] = static_cast<std::uint8_t>(std::lround(c.x * 255.f));
      p[1] = static_cast<std::uint8_t>(std::lround(c.y * 255.f));
      p[2] = static_cast<std::uint8_t>(std::lround(c.z * 255.f));
      // Alpha is the same for every texel; glass at 0.3 stores 77.
      p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(m.baseColor.w, 0.f, 1.f) * 255.f));
    }
  return px;
}

}  // namespace hh
