// The house builder: turns compact storey plans in a level file (the `house:` section) into walls,
// floors, ceilings, stairs, doors, windows, lights and the named objects the game looks for.
// Format and legend: docs/house-plans.md.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <yaml-cpp/yaml.h>

#include "platform/layers.h"
#include "platform/reflect.h"
#include "platform/scene.h"

namespace hh {

namespace {

// Corners in the house's own metres. The storey, geometry and flight objects are given no position
// of their own here, so the same coordinates are used under each of them.
struct Box {
  Vec3 min, max;
};

// Because the bounds are inclusive, the far edge of a rectangle lies at c1 + 1 or r1 + 1. Columns
// 2 to 4 with 0.5 m cells span x from 1.0 to 2.5.
struct Rect {
  int c0, r0, c1, r1;  // inclusive cell bounds
};

// Greedy cover of a cell mask by rectangles: fewer, larger boxes for walls and floors.
std::vector<Rect> CoverWithRects(std::vector<std::vector<char>> mask) {
  // The mask is taken by value because it is used up on the way. Each set cell met in row order
  // grows right as far as it can, then down while the whole width is set. Rows 110 and 111 give
  // one 2 by 2 rectangle and then the single cell at column 2, row 1.
  std::vector<Rect> out;
  int rows = static_cast<int>(mask.size());
  for (int r = 0; r < rows; ++r) {
    int cols = static_cast<int>(mask[static_cast<std::size_t>(r)].size());
    for (int c = 0; c < cols; ++c) {
      if (!mask[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) continue;
      int c1 = c;
      while (c1 + 1 < cols && mask[static_cast<std::size_t>(r)][static_cast<std::size_t>(c1 + 1)]) ++c1;
      int r1 = r;
      auto rowFull = [&](int rr) {
        if (rr >= rows) return false;
        auto& row = mask[static_cast<std::size_t>(rr)];
        if (static_cast<int>(row.size()) <= c1) return false;
        for (int k = c; k <= c1; ++k)
          if (!row[static_cast<std::size_t>(k)]) return false;
        return true;
      };
      while (rowFull(r1 + 1)) ++r1;
      // Clearing the covered cells keeps the rectangles of one mask from overlapping, and the scan
      // skips them later.
      for (int rr = r; rr <= r1; ++rr)
        for (int k = c; k <= c1; ++k) mask[static_cast<std::size_t>(rr)][static_cast<std::size_t>(k)] = 0;
      out.push_back({c, r, c1, r1});
    }
  }
  return out;
}

YAML::Node Seq3(const Vec3& v) {
  YAML::Node n(YAML::NodeType::Sequence);
  n.SetStyle(YAML::EmitterStyle::Flow);
  n.push_back(v.x);
  n.push_back(v.y);
  n.push_back(v.z);
  return n;
}

bool IsStairChar(char ch) { return ch == '^' || ch == 'v' || ch == '<' || ch == '>'; }

// What a plan character is made of.
bool IsWallChar(char ch) { return ch == '#'; }
// A letter added here also needs an entry in prefabs_, because buildOpenings looks it up with
// at(), which throws when the key is absent.
bool IsOpeningChar(char ch) { return ch == 'D' || ch == 'L' || ch == 'W'; }
// 'o' is a hole inside the house: it has no floor, yet it is not outside, so a wall next to it
// does not become an outer wall and the roof still covers it.
bool HasFloor(char ch) { return ch != ' ' && ch != 'o'; }

// One parsed plan. Its materials hold only the storey's own overrides, and its rows may differ in
// length.
struct Storey {
  std::vector<std::string> rows;
  FieldNode node;
  std::map<std::string, std::string> materials;
  // Anything beyond the plan reads as ' ', that is, outside. Callers can therefore probe
  // neighbours at the edges, and cells that a smaller storey lacks, without checking bounds.
  char at(int c, int r) const {
    if (r < 0 || r >= static_cast<int>(rows.size())) return ' ';
    const std::string& row = rows[static_cast<std::size_t>(r)];
    if (c < 0 || c >= static_cast<int>(row.size())) return ' ';
    return row[static_cast<std::size_t>(c)];
  }
};

// Meant for a single build() call, since reading the settings appends to storeys_. The section and
// the stage are held by reference and must outlive the builder.
class HouseBuilder {
 public:
  HouseBuilder(const FieldNode& section, SceneStage& stage) : s_(section), stage_(stage), file_(section.file()) {}

  // All settings and plans are read before anything is built: cellZ counts back from rows_, the
  // row count of the tallest plan, so a storey built before the last plan was read could land at
  // the wrong z.
  void build() {
    readSettings();
    root_ = stage_.create(s_.has("name") ? s_.get("name").asString() : "House", nullptr);
    if (s_.has("origin")) root_->transform().setLocalPosition(s_.get("origin").asVec3());
    geometry_ = stage_.create("Geometry", root_);
    markers_ = stage_.create("Waypoints", root_);
    for (std::size_t k = 0; k < storeys_.size(); ++k) buildStorey(static_cast<int>(k));
    buildRoof();
    placeProps();
  }

 private:
  // Settings ------------------------------------------------------------------------------
  void readSettings() {
    // A misspelt key stops the load instead of silently leaving a default. Any new key the builder
    // reads must be added here too.
    static const std::set<std::string> keys = {"name",   "origin", "cell",   "storeyHeight", "slab",  "materials",
                                               "storeys", "prefabs", "props", "lights",      "doorHeight"};
    for (const std::string& k : s_.keys())
      if (!keys.count(k)) s_.get(k).fail("unknown house key '" + k + "'");
    if (s_.has("cell")) cell_ = s_.get("cell").asFloat();
    if (s_.has("storeyHeight")) storeyHeight_ = s_.get("storeyHeight").asFloat();
    if (s_.has("slab")) slab_ = s_.get("slab").asFloat();
    if (s_.has("doorHeight")) doorHeight_ = s_.get("doorHeight").asFloat();
    // The default cell size passes this test, so it can fail only when the key is present and the
    // error has a node to point at.
    if (cell_ <= 0.05f || cell_ > 5.f) s_.get("cell").fail("cell size must be between 0.05 and 5 metres");
    if (storeyHeight_ < 2.4f) s_.fail("storeyHeight must be at least 2.4 metres");
    // Every role passed to material() needs a default here, as its last resort is at(). Level
    // entries are laid over these, so a level may name just the roles it changes.
    materials_ = {{"floor", "wood_floor"}, {"wall", "wallpaper"}, {"outer", "brick"},
                  {"ceiling", "plaster"},  {"stairs", "wood_floor"}, {"lintel", "wallpaper"}};
    if (auto m = s_.get("materials"); m.valid())
      for (const std::string& k : m.keys()) materials_[k] = m.get(k).asString();
    // Keyed by plan character. Known() accepts the keys of this map, so a level can bring in new
    // letters, and the map must be complete before the plans below are checked. Only one-character
    // keys can match a cell.
    prefabs_ = {{"D", "prefabs/door"},      {"L", "prefabs/locked_door"}, {"W", "prefabs/window"},
                {"B", "prefabs/bed"},       {"K", "prefabs/key"},         {"$", "prefabs/loot"},
                {"H", "prefabs/home"},      {"F", "prefabs/food"},        {"t", "prefabs/throwable"},
                {"A", "prefabs/activate_obj"}, {"a", "prefabs/item_for_activate"},
                {"X", "prefabs/disactivate_obj"}, {"x", "prefabs/item_for_disactivate"}};
    if (auto p = s_.get("prefabs"); p.valid())
      for (const std::string& k : p.keys()) prefabs_[k] = p.get(k).asString();
    if (s_.has("lights")) lights_ = s_.get("lights").asBool();

    FieldNode list = s_.get("storeys");
    if (!list.isSequence() || list.size() == 0) s_.fail("a house needs 'storeys': a list of plans");
    for (std::size_t i = 0; i < list.size(); ++i) {
      Storey st;
      st.node = list[i];
      FieldNode plan = st.node.get("plan");
      if (!plan.valid()) st.node.fail("a storey needs a 'plan'");
      // Blank rows at the end are dropped because they could raise rows_ and shift the whole house
      // along z. Blank rows at the top stay, since they set where the plan sits relative to the
      // other storeys.
      std::istringstream in(plan.asString());
      std::string line;
      while (std::getline(in, line)) st.rows.push_back(line);
      while (!st.rows.empty() && st.rows.back().find_first_not_of(' ') == std::string::npos) st.rows.pop_back();
      for (std::size_t r = 0; r < st.rows.size(); ++r)
        for (char ch : st.rows[r])
          if (!Known(ch)) plan.fail(std::string("unknown plan character '") + ch + "' in row " + std::to_string(r + 1));
      if (auto m = st.node.get("materials"); m.valid())
        for (const std::string& k : m.keys()) st.materials[k] = m.get(k).asString();
      // The grid takes the largest plan in each direction. Storeys line up at column 0, row 0, the
      // north-west corner, so smaller plans fall short on the south and east.
      rows_ = std::max(rows_, static_cast<int>(st.rows.size()));
      for (auto& row : st.rows) cols_ = std::max(cols_, static_cast<int>(row.size()));
      storeys_.push_back(std::move(st));
    }
  }

  bool Known(char ch) const {
    static const std::string fixed = "#. oDLW^v<>PN123456789";
    return fixed.find(ch) != std::string::npos || prefabs_.count(std::string(1, ch));
  }

  // The storey's own choice wins over the house-wide one.
  std::string material(int storey, const std::string& role) const {
    auto& sm = storeys_[static_cast<std::size_t>(storey)].materials;
    if (auto it = sm.find(role); it != sm.end()) return it->second;
    return materials_.at(role);
  }

  // Plan coordinates: column -> +x, row 0 is the north side (largest z).
  float cellX(float c) const { return c * cell_; }
  // With 10 rows of 0.5 m, row 0 has its north edge at z = 5 and row 9 its south edge at z = 0. As
  // z falls while rows rise, boxes take their minimum z from r1 + 1 and their maximum from r0.
  float cellZ(float r) const { return (static_cast<float>(rows_) - r) * cell_; }
  Vec3 cellCentre(int c, int r, float y) const { return Vec3(cellX(c + 0.5f), y, cellZ(r + 0.5f)); }
  float baseY(int k) const { return static_cast<float>(k) * storeyHeight_; }
  // Walls stop one slab short of the next floor. With the defaults, storey 0 has walls up to 2.8
  // m, and the slab above fills 2.8 to 3.0 m.
  float wallTop(int k) const { return baseY(k) + storeyHeight_ - slab_; }

  // Objects ------------------------------------------------------------------------------------
  FieldNode node(const YAML::Node& n) const { return FieldNode(n, std::make_shared<const std::string>(file_)); }

  void addComponent(GameObject* go, const YAML::Node& spec) { stage_.addComponent(go, node(spec)); }

  // The extents go into the object's scale, and neither the collider nor the mesh gets a size of
  // its own. Anything parented to the result would be stretched with it. A null parent means
  // geometry_.
  GameObject* solid(const std::string& name, const Box& b, const std::string& mat, GameObject* parent,
                    int layer = layers::Default) {
    GameObject* go = stage_.create(name, parent ? parent : geometry_);
    Vec3 size = b.max - b.min;
    go->transform().setLocalPosition((b.min + b.max) * 0.5f);
    go->transform().setLocalScale(size);
    go->setLayer(layer);
    YAML::Node col;
    col["type"] = "BoxCollider";
    addComponent(go, col);
    YAML::Node mr;
    mr["type"] = "MeshRenderer";
    mr["mesh"] = "box";
    mr["material"] = mat;
    addComponent(go, mr);
    return go;
  }

  // Looks only: no collider.
  GameObject* visual(const std::string& name, const Box& b, const std::string& mat, GameObject* parent) {
    GameObject* go = stage_.create(name, parent ? parent : geometry_);
    go->transform().setLocalPosition((b.min + b.max) * 0.5f);
    go->transform().setLocalScale(b.max - b.min);
    YAML::Node mr;
    mr["type"] = "MeshRenderer";
    mr["mesh"] = "box";
    mr["material"] = mat;
    addComponent(go, mr);
    return go;
  }

  // Unlike solid(), this puts the size into the collider and leaves the scale alone; nothing is
  // drawn.
  GameObject* trigger(const std::string& name, const Box& b, GameObject* parent) {
    GameObject* go = stage_.create(name, parent);
    go->transform().setLocalPosition((b.min + b.max) * 0.5f);
    go->setLayer(layers::IgnoreRaycast);
    YAML::Node col;
    col["type"] = "BoxCollider";
    col["isTrigger"] = true;
    col["size"] = Seq3(b.max - b.min);
    addComponent(go, col);
    return go;
  }

  GameObject* place(const std::string& prefabName, const Vec3& pos, float yaw, GameObject* parent, const FieldNode& where) {
    auto pf = stage_.prefab(where, prefabName);
    GameObject* go = stage_.instancePrefab(*pf, parent, nullptr);
    // A prefab's own root position lifts it off its cell (a can stands on the floor, not in it).
    go->transform().setLocalPosition(pos + go->transform().localPosition());
    // The prefab root's own rotation is replaced, not combined with yaw, and the offset kept above
    // is added along the parent's axes, so yaw does not turn it.
    go->transform().setLocalRotation(AngleAxis(yaw, vec3::up));
    return go;
  }

  // One storey ----------------------------------------------------------------------------------
  void buildStorey(int k) {
    const Storey& st = storeys_[static_cast<std::size_t>(k)];
    GameObject* storeyRoot = stage_.create("Storey" + std::to_string(k + 1), root_);
    float y = baseY(k);
    // Every mask covers the full rows_ by cols_ grid, whatever the size of this storey's plan, so
    // the predicates must accept cells the plan lacks.
    auto mask = [&](auto pred) {
      std::vector<std::vector<char>> m(static_cast<std::size_t>(rows_), std::vector<char>(static_cast<std::size_t>(cols_), 0));
      for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) m[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = pred(c, r) ? 1 : 0;
      return m;
    };

    // Floors: every cell that is not outside, not a stairwell over the flight below.
    auto belowIsStair = [&](int c, int r) { return k > 0 && IsStairChar(storeys_[static_cast<std::size_t>(k - 1)].at(c, r)); };
    // Wall and opening cells count as floor too, so the slab also closes the gap between the top
    // of a wall below and the foot of the one above. Cells over a stair stay open, or the flight
    // would run into the slab.
    auto floors = CoverWithRects(mask([&](int c, int r) { return HasFloor(st.at(c, r)) && !belowIsStair(c, r); }));
    for (const Rect& rc : floors) {
      // The slab hangs below floor level: at y = 3 with a 0.2 m slab it fills 2.8 to 3.0. The
      // ceiling panel is a further 2 cm beneath it, in the lower storey's material. The ground
      // floor has no panel, and the top storey gets its ceiling from buildRoof.
      solid("Floor", {Vec3(cellX(rc.c0), y - slab_, cellZ(rc.r1 + 1)), Vec3(cellX(rc.c1 + 1), y, cellZ(rc.r0))},
            material(k, "floor"), storeyRoot);
      // The storey below looks up at a plastered ceiling, not at the boards' underside.
      if (k > 0)
        visual("Ceiling", {Vec3(cellX(rc.c0), y - slab_ - 0.02f, cellZ(rc.r1 + 1)), Vec3(cellX(rc.c1 + 1), y - slab_, cellZ(rc.r0))},
               material(k - 1, "ceiling"), storeyRoot);
    }

    // Walls, outer and inner apart for their materials.
    auto outside = [&](int c, int r) { return st.at(c, r) == ' '; };
    // Only the four side neighbours count, so a wall cell that touches the outside just at a
    // corner is an inner one. Walls on the plan's edge are outer because cells beyond it read as '
    // '.
    auto isOuter = [&](int c, int r) {
      return outside(c - 1, r) || outside(c + 1, r) || outside(c, r - 1) || outside(c, r + 1);
    };
    for (bool outer : {true, false}) {
      auto walls = CoverWithRects(mask([&](int c, int r) { return IsWallChar(st.at(c, r)) && isOuter(c, r) == outer; }));
      for (const Rect& rc : walls)
        solid("Wall", {Vec3(cellX(rc.c0), y, cellZ(rc.r1 + 1)), Vec3(cellX(rc.c1 + 1), wallTop(k), cellZ(rc.r0))},
              material(k, outer ? "outer" : "wall"), storeyRoot);
    }

    // Openings: runs of the same opening letter along a wall line make one door or window.
    buildOpenings(k, st, storeyRoot);
    buildStairs(k, st, storeyRoot);
    buildMarkers(k, st, storeyRoot);
    if (lights_) buildLights(k, st, storeyRoot);
  }

  void buildOpenings(int k, const Storey& st, GameObject* parent) {
    float y = baseY(k);
    // The scan goes east and then south, so the first cell met in a run is its west or north end.
    // Marking the whole run here keeps its other cells from starting openings of their own.
    std::vector<std::vector<char>> seen(static_cast<std::size_t>(rows_), std::vector<char>(static_cast<std::size_t>(cols_), 0));
    for (int r = 0; r < rows_; ++r) {
      for (int c = 0; c < cols_; ++c) {
        char ch = st.at(c, r);
        if (!IsOpeningChar(ch) || seen[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) continue;
        // A door in a wall running east-west spans along x; otherwise along z.
        bool alongX = IsWallChar(st.at(c - 1, r)) || st.at(c + 1, r) == ch || IsWallChar(st.at(c + 1, r));
        // In "#DD#" the first D has a wall to its west, so the run goes along x and takes both
        // cells: 1 m wide with 0.5 m cells. A run is one cell thick, so the same letters repeated
        // in the next row make a second opening.
        int c1 = c, r1 = r;
        if (alongX) {
          while (st.at(c1 + 1, r) == ch) ++c1;
        } else {
          while (st.at(c, r1 + 1) == ch) ++r1;
        }
        for (int rr = r; rr <= r1; ++rr)
          for (int cc = c; cc <= c1; ++cc) seen[static_cast<std::size_t>(rr)][static_cast<std::size_t>(cc)] = 1;
        Vec3 lo(cellX(c), y, cellZ(r1 + 1)), hi(cellX(c1 + 1), wallTop(k), cellZ(r));
        float width = alongX ? hi.x - lo.x : hi.z - lo.z;
        Vec3 centre((lo.x + hi.x) * 0.5f, y, (lo.z + hi.z) * 0.5f);
        float yaw = alongX ? 0.f : 90.f;
        // The lintel closes the wall above the opening. With the default sizes it spans 2.3 to 2.8
        // m above the floor over a door and 2.1 to 2.8 m over a window, whose sill fills the
        // lowest 0.9 m.
        float top = ch == 'W' ? y + 2.1f : y + doorHeight_;
        solid("Lintel", {Vec3(lo.x, top, lo.z), Vec3(hi.x, wallTop(k), hi.z)}, material(k, "lintel"), parent);
        if (ch == 'W') solid("Sill", {Vec3(lo.x, y, lo.z), Vec3(hi.x, y + 0.9f, hi.z)}, material(k, "outer"), parent);
        GameObject* opening = place(prefabs_.at(std::string(1, ch)), centre, yaw, parent, storeys_[static_cast<std::size_t>(k)].node);
        // Prefabs are made for a 1 m gap; wider gaps stretch them along their width.
        if (std::abs(width - 1.f) > 1e-3f) {
          // Local x is the prefab's width, and yaw has already turned it along the wall, so
          // scaling x serves both wall directions. Three 0.5 m cells make a 1.5 m gap and multiply
          // x by 1.5.
          Vec3 s = opening->transform().localScale();
          opening->transform().setLocalScale(Vec3(s.x * width, s.y, s.z));
        }
      }
    }
  }

  // Each rectangle of one stair character becomes a flight that climbs a full storey over its own
  // length. An L-shaped patch is split into rectangles, each climbing the full height, so a flight
  // should be drawn as a plain rectangle.
  void buildStairs(int k, const Storey& st, GameObject* parent) {
    if (k + 1 >= static_cast<int>(storeys_.size())) {
      for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c)
          if (IsStairChar(st.at(c, r))) st.node.get("plan").fail("stairs on the top storey lead nowhere");
      return;
    }
    float y = baseY(k);
    // One mask per direction keeps side-by-side flights that climb different ways from merging
    // into one.
    for (char dir : std::string("^v<>")) {
      std::vector<std::vector<char>> m(static_cast<std::size_t>(rows_), std::vector<char>(static_cast<std::size_t>(cols_), 0));
      for (int r = 0; r < rows_; ++r)
        for (int c = 0; c < cols_; ++c) m[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = st.at(c, r) == dir;
      for (const Rect& rc : CoverWithRects(m)) {
        GameObject* flight = stage_.create("Stairs", parent);
        Vec3 lo(cellX(rc.c0), y, cellZ(rc.r1 + 1)), hi(cellX(rc.c1 + 1), y, cellZ(rc.r0));
        // Climb axis and direction.
        Vec3 along = dir == '^' ? Vec3(0, 0, 1) : dir == 'v' ? Vec3(0, 0, -1) : dir == '>' ? Vec3(1, 0, 0) : Vec3(-1, 0, 0);
        bool onX = dir == '<' || dir == '>';
        float length = onX ? hi.x - lo.x : hi.z - lo.z;
        // The step count is rounded first and the rise derived from it, so the last step ends
        // level with the next floor. A 3 m storey gets 15 steps of 0.2 m; a 3.25 m one gets 16 of
        // about 0.203 m.
        int steps = std::max(1, static_cast<int>(std::lround(storeyHeight_ / 0.2f)));
        float rise = storeyHeight_ / static_cast<float>(steps);
        float run = length / static_cast<float>(steps);
        // Start edge of the flight along its climb direction.
        float start = onX ? (dir == '>' ? lo.x : hi.x) : (dir == '^' ? lo.z : hi.z);
        // Flights going '<' or 'v' start at their high coordinate and count down, so a is then
        // greater than b and the boxes below need min and max. For '<' over x from 1 to 4 with 15
        // steps, the first step runs from 4 to 3.8.
        float sign = (dir == '>' || dir == '^') ? 1.f : -1.f;
        // Each step is a solid block standing on the storey's floor, not a thin tread, so the
        // flight has no open space beneath it.
        for (int i = 1; i <= steps; ++i) {
          float a = start + sign * run * static_cast<float>(i - 1), b = start + sign * run * static_cast<float>(i);
          Box box;
          if (onX) {
            box = {Vec3(std::min(a, b), y, lo.z), Vec3(std::max(a, b), y + rise * static_cast<float>(i), hi.z)};
          } else {
            box = {Vec3(lo.x, y, std::min(a, b)), Vec3(hi.x, y + rise * static_cast<float>(i), std::max(a, b))};
          }
          solid("Step", box, material(k, "stairs"), flight);
        }
        // Floor volumes where a character enters each floor: before the first step and past the last.
        float depth = cell_;
        // from and to may come in either order. The trigger is made in any case, but it gets its
        // floor number only if the CurrrentFloor component is registered.
        auto volume = [&](float from, float to, float baseHeight, int floorNumber) {
          Box b = onX ? Box{Vec3(std::min(from, to), baseHeight, lo.z), Vec3(std::max(from, to), baseHeight + 2.f, hi.z)}
                      : Box{Vec3(lo.x, baseHeight, std::min(from, to)), Vec3(hi.x, baseHeight + 2.f, std::max(from, to))};
          GameObject* t = trigger("FloorVolume" + std::to_string(floorNumber), b, flight);
          if (ComponentRegistry::find("CurrrentFloor")) {
            YAML::Node spec;
            spec["type"] = "CurrrentFloor";
            spec["floorNumber"] = floorNumber;
            addComponent(t, spec);
          }
        };
        // Both volumes lie just outside the flight, so the floor number holds while a character is
        // on the steps. For '>' over x from 2 to 6 with 0.5 m cells, they cover 1.5 to 2 at the
        // foot and 6 to 6.5 on the floor above.
        float end = start + sign * length;
        volume(start - sign * depth, start, y, k + 1);
        volume(end, end + sign * depth, y + storeyHeight_, k + 2);
        (void)along;
      }
    }
  }

  void buildMarkers(int k, const Storey& st, GameObject* parent) {
    float y = baseY(k);
    for (int r = 0; r < rows_; ++r) {
      for (int c = 0; c < cols_; ++c) {
        char ch = st.at(c, r);
        Vec3 p = cellCentre(c, r, y);
        // Digits, 'P' and 'N' are tested before the prefab letters, so a prefab mapped to one of
        // them is not placed. Opening letters are left out because buildOpenings has already
        // placed them. Markers from every storey share one parent, while prefabs go under their
        // own storey.
        if (ch >= '1' && ch <= '9') {
          GameObject* w = stage_.create(std::string("Waypoint") + ch, markers_);
          w->setTag("Waypoint");
          w->transform().setLocalPosition(p);
        } else if (ch == 'P' || ch == 'N') {
          GameObject* m = stage_.create(ch == 'P' ? "PlayerStart" : "NeighborStart", markers_);
          m->transform().setLocalPosition(p);
        } else if (prefabs_.count(std::string(1, ch)) && !IsOpeningChar(ch)) {
          place(prefabs_.at(std::string(1, ch)), p, 0.f, parent, st.node);
        }
      }
    }
  }

  // A light over every room: rooms are the floor regions that walls and openings divide.
  void buildLights(int k, const Storey& st, GameObject* parent) {
    // -1 marks a cell that no room has claimed yet.
    std::vector<std::vector<int>> region(static_cast<std::size_t>(rows_), std::vector<int>(static_cast<std::size_t>(cols_), -1));
    // Stair cells count as open floor and join the room around them, while 'o' holes divide rooms
    // just as walls do.
    auto open = [&](int c, int r) {
      char ch = st.at(c, r);
      return HasFloor(ch) && !IsWallChar(ch) && !IsOpeningChar(ch);
    };
    int next = 0;
    for (int r = 0; r < rows_; ++r) {
      for (int c = 0; c < cols_; ++c) {
        if (!open(c, r) || region[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] >= 0) continue;
        // A flood fill over side neighbours with an explicit stack. A cell is numbered when it is
        // pushed, not when it is popped, so it cannot enter the stack twice and cells holds no
        // duplicates.
        std::vector<std::pair<int, int>> stack{{c, r}}, cells;
        region[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = next;
        while (!stack.empty()) {
          auto [cc, rr] = stack.back();
          stack.pop_back();
          cells.push_back({cc, rr});
          const std::array<std::pair<int, int>, 4> nb = {{{cc + 1, rr}, {cc - 1, rr}, {cc, rr + 1}, {cc, rr - 1}}};
          for (auto [nc, nr] : nb) {
            if (nc < 0 || nr < 0 || nc >= cols_ || nr >= rows_ || !open(nc, nr)) continue;
            int& reg = region[static_cast<std::size_t>(nr)][static_cast<std::size_t>(nc)];
            if (reg >= 0) continue;
            reg = next;
            stack.push_back({nc, nr});
          }
        }
        ++next;
        // With 0.5 m cells, 8 cells make exactly 2 square metres and get a lamp; 7 make 1.75 and
        // do not.
        if (cells.size() * cell_ * cell_ < 2.f) continue;  // a corridor stub needs no lamp of its own
        Vec2 mean(0.f);
        for (auto [cc, rr] : cells) mean += Vec2(static_cast<float>(cc), static_cast<float>(rr));
        mean /= static_cast<float>(cells.size());
        // The mean of an L-shaped or ring-shaped room can fall in a wall or in another room, so
        // the lamp goes to the room's own cell nearest to it.
        auto best = *std::min_element(cells.begin(), cells.end(), [&](auto a, auto b) {
          return glm::distance2(Vec2(a.first, a.second), mean) < glm::distance2(Vec2(b.first, b.second), mean);
        });
        GameObject* lamp = stage_.create("RoomLight", parent);
        lamp->transform().setLocalPosition(cellCentre(best.first, best.second, wallTop(k) - 0.3f));
        YAML::Node light;
        light["type"] = "Light";
        light["lightType"] = "point";
        light["color"] = Seq3(Vec3(1.f, 0.88f, 0.7f));
        light["color"].push_back(1.f);
        addComponent(lamp, light);
        // The side of a square with the room's area. 64 cells of 0.5 m give 4 m and a range of 6.4
        // m; 8 cells give about 2.3 m, which the clamp raises to 5.
        float extent = std::sqrt(static_cast<float>(cells.size())) * cell_;
        setField(lamp, "Light", "range", std::to_string(std::clamp(extent * 1.6f, 5.f, 14.f)));
      }
    }
  }

  // The value is YAML text, parsed before it is handed to the stage. If the object has no
  // component of that type, nothing happens.
  void setField(GameObject* go, const std::string& type, const std::string& field, const std::string& value) {
    if (Component* c = go->getComponentByTypeName(type)) stage_.setField(c, field, node(YAML::Load(value)));
  }

  // Covers each cell of the top storey that is not outside, walls and 'o' holes included. The slab
  // starts at the wall tops and ends at the storey's full height.
  void buildRoof() {
    int top = static_cast<int>(storeys_.size()) - 1;
    const Storey& st = storeys_[static_cast<std::size_t>(top)];
    std::vector<std::vector<char>> m(static_cast<std::size_t>(rows_), std::vector<char>(static_cast<std::size_t>(cols_), 0));
    for (int r = 0; r < rows_; ++r)
      for (int c = 0; c < cols_; ++c) m[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = st.at(c, r) != ' ';
    float y = wallTop(top);
    for (const Rect& rc : CoverWithRects(m))
      solid("Ceiling", {Vec3(cellX(rc.c0), y, cellZ(rc.r1 + 1)), Vec3(cellX(rc.c1 + 1), y + slab_, cellZ(rc.r0))},
            material(top, "ceiling"), geometry_);
  }

  // Props: ordinary object entries placed by plan cell: `cell: [column, row, storey]`.
  void placeProps() {
    FieldNode props = s_.get("props");
    if (!props.valid()) return;
    if (!props.isSequence()) props.fail("expected a list of props");
    GameObject* parent = stage_.create("Props", root_);
    for (std::size_t i = 0; i < props.size(); ++i) {
      FieldNode p = props[i];
      // The entry is a copy without `cell`, a key that only the builder interprets. A prop that
      // has no `cell` keeps its own `position`, relative to the house root.
      YAML::Node entry(YAML::NodeType::Map);
      for (const std::string& k : p.keys())
        if (k != "cell") entry[k] = p.get(k).yaml();
      if (auto cell = p.get("cell"); cell.valid()) {
        if (!cell.isSequence() || (cell.size() != 3 && cell.size() != 2)) cell.fail("expected [column, row, storey]");
        // Column and row may be fractional, while the storey counts from 0 and defaults to the
        // ground floor. With 10 rows and default sizes, [2, 3, 1] gives x = 1.25, y = 3, z = 3.25,
        // and any `position` is added to that as an offset.
        float col = cell[0].asFloat(), row = cell[1].asFloat();
        int storey = cell.size() == 3 ? cell[2].asInt() : 0;
        Vec3 offset = p.has("position") ? p.get("position").asVec3() : Vec3(0.f);
        entry["position"] = Seq3(Vec3(cellX(col + 0.5f), baseY(storey), cellZ(row + 0.5f)) + offset);
      }
      stage_.readObject(FieldNode(entry, std::make_shared<const std::string>(file_)), parent);
    }
  }

  const FieldNode& s_;
  SceneStage& stage_;
  std::string file_;
  float cell_ = 0.5f;
  float storeyHeight_ = 3.f;
  float slab_ = 0.2f;
  float doorHeight_ = 2.3f;  // the prefab doors' height
  bool lights_ = true;
  int rows_ = 0, cols_ = 0;
  std::map<std::string, std::string> materials_;
  std::map<std::string, std::string> prefabs_;
  std::vector<Storey> storeys_;
  GameObject* root_ = nullptr;
  GameObject* geometry_ = nullptr;
  GameObject* markers_ = nullptr;
};

// The constant exists for its initialiser, which registers the handler during static
// initialisation. Each section gets a fresh builder, so no state passes from one house to the
// next.
[[maybe_unused]] const bool kHouseSection =
    RegisterSceneSection("house", [](const FieldNode& section, SceneStage& stage) { HouseBuilder(section, stage).build(); });

}  // namespace

}  // namespace hh
