/*
 * Draws the enabled cameras with OpenGL, instancing objects that share a mesh and a material.
 * init() compiles the shaders and uploads each mesh and texture once; their list positions then
 * serve as the indices packed into each draw key. Every frame, renderCameras() picks and orders
 * the cameras, and drawCamera() clears, gathers visible objects through collect(), streams their
 * instance data and issues one draw per run of equal keys. The item and instance arrays are shared
 * scratch space, refilled for each camera. Line drawing and screen reading work on the default
 * framebuffer, and everything needs the GL context current, destruction included.
 */
#include "platform/render/gl_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <unordered_map>

#include "platform/gameobject.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/materials.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"

namespace hh {

namespace {

// Must equal the 8 written in the fragment shader's two array sizes and its loop bound; the shader
// text does not pick this constant up.
constexpr int kMaxPointLights = 8;
constexpr int kTextureSize = 256;

// Shader bodies are written once in the common subset of GLSL 3.30 and GLSL ES 3.00; only the
// version line differs between the two contexts.
const char* kMeshVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec4 iTint;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vTint;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vUv = aUv;
  vTint = iTint;
  gl_Position = uViewProj * world;
}
)";

const char* kMeshFragment = R"(
precision mediump float;
in highp vec3 vWorld;
in vec3 vNormal;
in highp vec2 vUv;
in vec4 vTint;
uniform sampler2D uTexture;
uniform highp float uMetresPerRepeat;
uniform int uUnlit;
uniform float uSpecular;
uniform float uShininess;
uniform highp vec3 uCameraPos;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform int uPointCount;
uniform highp vec4 uPointPosRange[8];
uniform vec3 uPointColor[8];
uniform vec3 uFogColor;
uniform float uFogDensity;
layout(location = 0) out vec4 fragColor;

highp vec2 surfaceUv(vec3 n) {
  if (uMetresPerRepeat <= 0.0) return vUv;
  vec3 a = abs(n);
  highp vec2 p;
  if (a.y >= a.x && a.y >= a.z) p = vWorld.xz;
  else if (a.x >= a.z) p = vWorld.zy;
  else p = vWorld.xy;
  return p / uMetresPerRepeat;
}

void main() {
  vec3 n = normalize(vNormal);
  vec4 albedo = texture(uTexture, surfaceUv(n)) * vTint;
  if (uUnlit != 0) {
    fragColor = albedo;
    return;
  }
  highp vec3 toEye = uCameraPos - vWorld;
  highp float dist = length(toEye);
  vec3 v = vec3(toEye / max(dist, 0.0001));
  vec3 diffuse = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  vec3 highlight = vec3(0.0);

  vec3 l = -uLightDir;
  float ndl = max(dot(n, l), 0.0);
  diffuse += uLightColor * ndl;
  if (ndl > 0.0) highlight += uLightColor * pow(max(dot(n, normalize(l + v)), 0.0), uShininess);

  for (int i = 0; i < 8; ++i) {
    if (i >= uPointCount) break;
    highp vec3 d = uPointPosRange[i].xyz - vWorld;
    highp float len = length(d);
    float range = uPointPosRange[i].w;
    if (len >= range) continue;
    vec3 pl = vec3(d / max(len, 0.0001));
    float x = float(len) / range;
    float window = 1.0 - x * x;
    float att = window * window / (1.0 + 10.0 * x * x);
    float pndl = max(dot(n, pl), 0.0);
    diffuse += uPointColor[i] * (pndl * att);
    if (pndl > 0.0) highlight += uPointColor[i] * (att * pow(max(dot(n, normalize(pl + v)), 0.0), uShininess));
  }

  vec3 color = albedo.rgb * diffuse + highlight * uSpecular;
  float fog = exp(-uFogDensity * float(dist));
  fragColor = vec4(mix(uFogColor, color, fog), albedo.a);
}
)";

// Line vertices arrive already in world space, so there is no model matrix. The two inputs match
// the seven-float layout set up in init().
const char* kLineVertex = R"(
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* kLineFragment = R"(
precision mediump float;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vColor; }
)";

// Returns 0 on failure, with the stage and the driver's log in `error` and the shader object
// already deleted. On success the caller owns the shader.
GLuint compile(GLenum kind, const std::string& src, std::string& error) {
  GLuint s = glCreateShader(kind);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// The version string goes in front because GLSL wants #version before anything else. Returns 0
// with `error` set if either stage or the link fails, leaving no GL objects behind.
GLuint link(const std::string& version, const char* vs, const char* fs, std::string& error) {
  GLuint v = compile(GL_VERTEX_SHADER, version + vs, error);
  if (!v) return 0;
  GLuint f = compile(GL_FRAGMENT_SHADER, version + fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint prog = glCreateProgram();
  glAttachShader(prog, v);
  glAttachShader(prog, f);
  glLinkProgram(prog);
  // Deleting an attached shader only marks it; GL frees it together with the program. That is why
  // neither path below has to deal with the shaders again.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(prog, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(prog, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    glDeleteProgram(prog);
    return 0;
  }
  return prog;
}

// Per-instance data, streamed once per camera.
struct Instance {
  float model[16];
  float normal[9];
  float tint[4];
};
constexpr GLsizei kInstanceStride = sizeof(Instance);
// 16 + 9 + 4 floats, 116 bytes. pointInstances() computes attribute offsets by counting floats, so
// padding or a reordered field would feed the shader wrong data.
static_assert(sizeof(Instance) == 29 * sizeof(float));

// `radius` is in the mesh's own units; collect() multiplies it by the object's scale before
// culling.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  float radius = 0.f;
};

// Keyed by camera. The reference turns null when the camera is destroyed, which is how targetFor()
// finds targets to free. `w` and `h` are the size the GL objects were built with, compared with
// the camera's current request.
struct GpuTarget {
  Ref<Camera> camera;
  GLuint fbo = 0, texture = 0, depth = 0;
  int w = 0, h = 0;
};

struct DrawItem {
  // transparent << 31 | mirrored << 30 | material << 8 | mesh; transparent items sort by
  // distance instead.
  std::uint32_t key;
  // Squared distance from the eye to the object's origin. It is only compared, so the root is
  // never taken.
  float distance;
  const MeshRenderer* renderer;
  Mat4 world;
};

// Six planes taken from a view-projection matrix, pointing inwards. A point is inside when -w <= x
// <= w, and likewise for y and z, so each plane is the matrix's w row plus or minus another row.
// glm stores columns, hence the transpose to reach rows.
struct Frustum {
  std::array<Vec4, 6> planes;
  explicit Frustum(const Mat4& m) {
    Mat4 t = glm::transpose(m);
    planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Unit normals make the plane equation yield a distance in metres, which sphereVisible() needs
    // to compare it with a radius.
    for (auto& p : planes) p /= glm::length(Vec3(p));
  }
  // Rejects a sphere only when it lies wholly behind one plane: a centre 2 m outside with radius 3
  // stays. A sphere just off a corner may pass as well, which costs a wasted draw but never a
  // missing object.
  bool sphereVisible(const Vec3& c, float r) const {
    for (const auto& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

}  // namespace

struct GlRenderer::Impl {
  GLuint meshProgram = 0, lineProgram = 0;
  // Locations in meshProgram, filled by init(). GL ignores writes to location -1, so a uniform the
  // driver drops does no harm.
  struct {
    GLint viewProj, texture, metres, unlit, specular, shininess, cameraPos, ambientSky, ambientGround, lightDir,
        lightColor, pointCount, pointPosRange, pointColor, fogColor, fogDensity;
  } u{};
  GLint lineViewProj = -1;
  std::vector<GpuMesh> meshes;  // in Primitives::names() order
  std::vector<GLuint> textures;  // in Materials::all() order
  GLuint instanceVbo = 0;
  GLuint lineVao = 0, lineVbo = 0;
  std::vector<GpuTarget> targets;
  std::vector<DrawItem> items;
  std::vector<Instance> instances;
  std::vector<std::string> warned;

  // Also runs on a half-built Impl when init() fails. The names are then still 0, which the GL
  // delete calls ignore.
  ~Impl() {
    for (auto& m : meshes) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vbo);
      glDeleteBuffers(1, &m.ibo);
    }
    if (!textures.empty()) glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    for (auto& t : targets) freeTarget(t);
    glDeleteBuffers(1, &instanceVbo);
    glDeleteBuffers(1, &lineVbo);
    glDeleteVertexArrays(1, &lineVao);
    glDeleteProgram(meshProgram);
    glDeleteProgram(lineProgram);
  }

  // Zeroing the names makes a second call harmless and makes targetFor() see the target as
  // unbuilt.
  static void freeTarget(GpuTarget& t) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.texture);
    glDeleteRenderbuffers(1, &t.depth);
    t.fbo = t.texture = t.depth = 0;
  }

  // Compares the whole text, so a bad name met every frame is logged once while a different object
  // or name still gets its own line.
  void warnOnce(const std::string& what) {
    if (std::find(warned.begin(), warned.end(), what) != warned.end()) return;
    warned.push_back(what);
    Debug::LogWarning(what);
  }

  // The result is also the slot in `meshes`, because uploadMeshes() walks the same list in the
  // same order. -1 means an unknown name.
  int meshIndex(const std::string& name) {
    const auto& n = Primitives::names();
    for (std::size_t i = 0; i < n.size(); ++i)
      if (n[i] == name) return static_cast<int>(i);
    return -1;
  }

  void uploadMeshes() {
    // Has to exist before the loop: pointInstances() ties each VAO's instance attributes to this
    // buffer.
    glGenBuffers(1, &instanceVbo);
    for (const std::string& name : Primitives::names()) {
      const MeshData* d = Primitives::find(name);
      GpuMesh g;
      g.indexCount = static_cast<GLsizei>(d->indices.size());
      g.radius = d->boundingRadius;
      glGenVertexArrays(1, &g.vao);
      glBindVertexArray(g.vao);
      glGenBuffers(1, &g.vbo);
      glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d->vertices.size() * sizeof(MeshVertex)), d->vertices.data(),
                   GL_STATIC_DRAW);
      glGenBuffers(1, &g.ibo);
      // The index buffer binding is stored in the VAO, so it is made while the VAO is bound.
      // GL_ARRAY_BUFFER is not stored that way; each attribute pointer call captures whichever
      // buffer is bound at that moment.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d->indices.size() * sizeof(std::uint16_t)),
                   d->indices.data(), GL_STATIC_DRAW);
      const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
      glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
      // Locations 3 to 10 are the per-instance inputs of the mesh vertex shader. Divisor 1
      // advances them once per instance instead of once per vertex.
      for (GLuint loc = 3; loc <= 10; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
      }
      pointInstances(0);
      glBindVertexArray(0);
      meshes.push_back(g);
    }
  }

  // Points the bound VAO's instance attributes at instance `first` of the instance buffer (GLES
  // 3.0 has no base-instance draw, so each batch re-points them).
  void pointInstances(std::size_t first) {
    // With a buffer bound, GL reads the pointer argument as a byte offset. Instance 2 at float 16
    // gives 2 * 116 + 16 * 4 = 296.
    auto at = [&](std::size_t floatOffset) {
      return reinterpret_cast<void*>(first * sizeof(Instance) + floatOffset * sizeof(float));
    };
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // A matrix takes one location per column: the model fills 3 to 6 from float 0, the normal
    // matrix 7 to 9 from float 16, and the tint 10 from float 25.
    for (GLuint c = 0; c < 4; ++c) glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(4 * c));
    for (GLuint c = 0; c < 3; ++c) glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride, at(16 + 3 * c));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(25));
  }

  // Pushes one texture per material in list order, so a material's index finds its texture
  // directly.
  void uploadTextures() {
    for (const Material& m : Materials::all()) {
      std::vector<std::uint8_t> px = Materials::GenerateTexture(m, kTextureSize);
      GLuint t = 0;
      glGenTextures(1, &t);
      glBindTexture(GL_TEXTURE_2D, t);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
      // The minifying filter below reads mip levels; without them the texture would be incomplete
      // and sample as black.
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      // Repeat is required because world-projected coordinates leave 0..1: 7 m at 2 m per repeat
      // gives 3.5.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
      textures.push_back(t);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  // The returned reference points into `targets` and lasts only until the next call, which may
  // erase or append entries.
  GpuTarget& targetFor(Camera& cam) {
    // Render textures of destroyed cameras go first.
    for (auto it = targets.begin(); it != targets.end();) {
      if (!it->camera) {
        freeTarget(*it);
        it = targets.erase(it);
      } else {
        ++it;
      }
    }
    auto it = std::find_if(targets.begin(), targets.end(), [&](const GpuTarget& t) { return t.camera.get() == &cam; });
    if (it == targets.end()) {
      targets.push_back({});
      it = targets.end() - 1;
      it->camera = &cam;
    }
    GpuTarget& t = *it;
    // A new entry or a changed size rebuilds everything. The texture name may change with it, so
    // users should read the camera's target again instead of keeping the number.
    if (t.w != cam.renderTextureWidth || t.h != cam.renderTextureHeight || !t.fbo) {
      freeTarget(t);
      t.w = cam.renderTextureWidth;
      t.h = cam.renderTextureHeight;
      glGenTextures(1, &t.texture);
      glBindTexture(GL_TEXTURE_2D, t.texture);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.w, t.h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      // This texture has no mip levels, and GL's default minifying filter expects them, so a plain
      // linear filter has to be set.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glGenRenderbuffers(1, &t.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.w, t.h);
      glGenFramebuffers(1, &t.fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
      // An incomplete target only warns. It keeps its names, so it is not rebuilt on each frame,
      // only when the requested size changes.
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        warnOnce("render texture " + std::to_string(t.w) + "x" + std::to_string(t.h) + " is incomplete");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    cam.mutableTargetTexture() = RenderTexture{t.w, t.h, t.texture};
    return t;
  }

  // Uniform calls write to the program in use, so meshProgram must be bound first. The lights are
  // chosen once per camera, so all its objects share them.
  void setLights(const Camera& cam, const SceneLook& look) {
    const Vec3 eye = cam.transform().position();
    glUniform3fv(u.cameraPos, 1, &eye.x);
    glUniform3fv(u.ambientSky, 1, &look.ambientSky.x);
    glUniform3fv(u.ambientGround, 1, &look.ambientGround.x);
    glUniform3fv(u.fogColor, 1, &look.fogColor.x);
    glUniform1f(u.fogDensity, look.fogDensity);

    // Without a directional light the colour stays black and the term adds nothing.
    Vec3 dir = vec3::down, dirColor(0.f);
    struct Near {
      float d2;
      const Light* light;
    };
    std::vector<Near> points;
    bool haveSun = false;
    for (const Light* l : Light::allEnabled()) {
      if (!l->gameObject()->activeInHierarchy()) continue;
      if (l->directional()) {
        // Only the first active directional light in enable order counts; later ones are skipped.
        if (haveSun) continue;
        haveSun = true;
        dir = l->transform().forward();
        dirColor = Vec3(l->color) * l->intensity;
      } else if (l->range > 0.f && l->intensity > 0.f) {
        points.push_back({glm::distance2(l->transform().position(), eye), l});
      }
    }
    std::size_t n = std::min<std::size_t>(points.size(), kMaxPointLights);
    // Puts the nearest n in front and leaves the rest unsorted. With 12 lights, the 8 closest to
    // the camera are used and 4 dropped, even if a dropped one stands next to a visible object.
    std::partial_sort(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n), points.end(),
                      [](const Near& a, const Near& b) { return a.d2 < b.d2; });
    Vec4 posRange[kMaxPointLights];
    Vec3 colors[kMaxPointLights];
    for (std::size_t i = 0; i < n; ++i) {
      posRange[i] = Vec4(points[i].light->transform().position(), points[i].light->range);
      colors[i] = Vec3(points[i].light->color) * points[i].light->intensity;
    }
    glUniform3fv(u.lightDir, 1, &dir.x);
    glUniform3fv(u.lightColor, 1, &dirColor.x);
    glUniform1i(u.pointCount, static_cast<GLint>(n));
    // With no point lights the arrays hold nothing meaningful and are not sent; a count of 0 ends
    // the shader loop at once.
    if (n) {
      glUniform4fv(u.pointPosRange, static_cast<GLsizei>(n), &posRange[0].x);
      glUniform3fv(u.pointColor, static_cast<GLsizei>(n), &colors[0].x);
    }
  }

  // Rebuilds `items` and `instances` for one camera. The two stay parallel: instances[i] describes
  // items[i], so a batch's item range is also its instance range.
  void collect(const Camera& cam, const Mat4& viewProj) {
    items.clear();
    Frustum frustum(viewProj);
    const Vec3 eye = cam.transform().position();
    const auto& mats = Materials::all();
    for (const MeshRenderer* r : MeshRenderer::allEnabled()) {
      const GameObject* go = r->gameObject();
      if (!go->activeInHierarchy() || !cam.cullingMask.contains(go->layer())) continue;
      int mesh = meshIndex(r->mesh);
      if (mesh < 0) {
        warnOnce("MeshRenderer on '" + go->path() + "': unknown mesh '" + r->mesh + "', not drawn");
        continue;
      }
      if (!Materials::find(r->material)) warnOnce("unknown material '" + r->material + "', drawn as 'default'");
      int mat = Materials::indexOf(r->material);
      Mat4 world = go->transform().localToWorldMatrix();
      Vec3 centre(world[3]);
      // The length of each matrix column is the scale along that axis. Taking the largest keeps
      // the sphere big enough: scale (1, 3, 2) on radius 0.5 gives 1.5.
      float scale = std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])), glm::length(Vec3(world[2]))});
      if (!frustum.sphereVisible(centre, meshes[static_cast<std::size_t>(mesh)].radius * scale)) continue;
      // A zero scale draws nothing (and has no normal matrix); a mirroring one turns the
      // triangles' winding around, so those draw in batches of their own with the other winding.
      float det = glm::determinant(glm::mat3(world));
      // For a uniform scale this cuts in below about 0.0001 per axis.
      if (std::abs(det) < 1e-12f) continue;
      // Either the material or a tint alpha below 0.999 sends the object through the blended pass.
      bool transparent = mats[static_cast<std::size_t>(mat)].transparent || r->color.w < 0.999f;
      // An opaque, unmirrored object with material 3 and mesh 2 gets 3 << 8 | 2 = 770; mirrored it
      // becomes 0x40000302. The mesh index has 8 bits, so index 256 would spill into the material.
      DrawItem it{(transparent ? 1u << 31 : 0u) | (det < 0.f ? 1u << 30 : 0u) | static_cast<std::uint32_t>(mat) << 8 |
                      static_cast<std::uint32_t>(mesh),
                  glm::distance2(centre, eye), r, world};
      items.push_back(it);
    }
    // Opaque first, batched by material then mesh; transparent after, far to near.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
      bool ta = a.key >> 31, tb = b.key >> 31;
      if (ta != tb) return !ta;
      if (ta) return a.distance > b.distance;
      // Near to far inside a batch so the depth test rejects hidden pixels before shading.
      return a.key != b.key ? a.key < b.key : a.distance < b.distance;
    });
    instances.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      Instance& in = instances[i];
      const Mat4& w = items[i].world;
      std::copy(&w[0][0], &w[0][0] + 16, in.model);
      // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
      // stretching x by 2 halves the normal's x. Lengths are not preserved, so the fragment shader
      // normalises. The inverse also explains why near-zero determinants were dropped above.
      glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(w)));
      std::copy(&nm[0][0], &nm[0][0] + 9, in.normal);
      const Vec4& c = items[i].renderer->color;
      std::copy(&c.x, &c.x + 4, in.tint);
    }
  }

  void drawCamera(Camera& cam, int w, int h, GLuint fbo, const SceneLook& look, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    // glClear obeys the depth mask, so writes must be on or the depth buffer would keep its old
    // contents.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Any text other than "depth" and "nothing" clears both colour and depth.
    if (cam.clearFlags == "depth") {
      glClear(GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags != "nothing") {
      glClearColor(cam.clearColor.x, cam.clearColor.y, cam.clearColor.z, cam.clearColor.w);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    Mat4 viewProj = cam.viewProjectionMatrix();
    // Culling and drawing use the same matrix, so what passes the frustum test matches what the
    // shader projects.
    collect(cam, viewProj);
    ++stats.cameras;
    stats.objects += static_cast<int>(items.size());
    // The clear has already happened and the camera is counted, so an empty view still shows its
    // background.
    if (items.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // Replacing the whole store lets the driver hand out fresh memory instead of waiting for draws
    // that still read the previous camera's data.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)), instances.data(),
                 GL_STREAM_DRAW);
    glUseProgram(meshProgram);
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, &viewProj[0][0]);
    glUniform1i(u.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    setLights(cam, look);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);

    const auto& mats = Materials::all();
    // No 16-bit material index equals this value, so the first batch always binds its texture and
    // uniforms.
    std::uint32_t boundMaterial = ~0u;
    bool blending = false;
    for (std::size_t i = 0; i < items.size();) {
      // A batch: consecutive items of one material and mesh (transparent ones too, when adjacent).
      std::size_t j = i + 1;
      while (j < items.size() && items[j].key == items[i].key) ++j;
      std::uint32_t key = items[i].key;
      // The masks strip the flag bits: 0x40000302 gives material 3 and mesh 2.
      std::uint32_t mat = (key >> 8) & 0xFFFF, mesh = key & 0xFF;
      // Transparent items sort last, so blending is switched on at most once per camera. Depth
      // writes stop so that transparent surfaces do not hide each other, while the depth test
      // still hides them behind opaque ones.
      if ((key >> 31) && !blending) {
        blending = true;
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      }
      if (mat != boundMaterial) {
        boundMaterial = mat;
        const Material& m = mats[mat];
        glBindTexture(GL_TEXTURE_2D, textures[mat]);
        glUniform1f(u.metres, m.metresPerRepeat);
        glUniform1i(u.unlit, m.unlit ? 1 : 0);
        glUniform1f(u.specular, m.specular);
        glUniform1f(u.shininess, m.shininess);
      }
      glFrontFace((key >> 30) & 1u ? GL_CW : GL_CCW);
      const GpuMesh& g = meshes[mesh];
      glBindVertexArray(g.vao);
      // If items 4 to 6 share a key, i is 4 and j is 7: the attributes start at byte 464 and three
      // instances are drawn.
      pointInstances(i);
      glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(j - i));
      ++stats.drawCalls;
      i = j;
    }
    // Puts back the state that later passes and the next camera's clear rely on. Unbinding the VAO
    // also keeps later index buffer binds from changing it.
    glBindVertexArray(0);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
};

// Defined here because destroying the owned Impl needs its complete type, which only this source
// file has.
GlRenderer::GlRenderer() = default;
GlRenderer::~GlRenderer() = default;

// Everything is built in a local object that moves into impl_ only at the end. After a failure
// `error` holds the reason and the partial GL objects are released.
bool GlRenderer::init(bool gles, std::string& error) {
  auto impl = std::make_unique<Impl>();
  const std::string version = gles ? "#version 300 es\n" : "#version 330 core\n";
  impl->meshProgram = link(version, kMeshVertex, kMeshFragment, error);
  if (!impl->meshProgram) return false;
  impl->lineProgram = link(version, kLineVertex, kLineFragment, error);
  if (!impl->lineProgram) return false;
  GLuint p = impl->meshProgram;
  auto& u = impl->u;
  u.viewProj = glGetUniformLocation(p, "uViewProj");
  u.texture = glGetUniformLocation(p, "uTexture");
  u.metres = glGetUniformLocation(p, "uMetresPerRepeat");
  u.unlit = glGetUniformLocation(p, "uUnlit");
  u.specular = glGetUniformLocation(p, "uSpecular");
  u.shininess = glGetUniformLocation(p, "uShininess");
  u.cameraPos = glGetUniformLocation(p, "uCameraPos");
  u.ambientSky = glGetUniformLocation(p, "uAmbientSky");
  u.ambientGround = glGetUniformLocation(p, "uAmbientGround");
  u.lightDir = glGetUniformLocation(p, "uLightDir");
  u.lightColor = glGetUniformLocation(p, "uLightColor");
  u.pointCount = glGetUniformLocation(p, "uPointCount");
  u.pointPosRange = glGetUniformLocation(p, "uPointPosRange");
  u.pointColor = glGetUniformLocation(p, "uPointColor");
  u.fogColor = glGetUniformLocation(p, "uFogColor");
  u.fogDensity = glGetUniformLocation(p, "uFogDensity");
  impl->lineViewProj = glGetUniformLocation(impl->lineProgram, "uViewProj");
  impl->uploadMeshes();
  impl->uploadTextures();
  glGenVertexArrays(1, &impl->lineVao);
  glGenBuffers(1, &impl->lineVbo);
  glBindVertexArray(impl->lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, impl->lineVbo);
  glEnableVertexAttribArray(0);
  // Line vertices are 28 bytes: three position floats, then four colour floats starting at byte
  // 12.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  impl_ = std::move(impl);
  return true;
}

// Returns the on-screen camera drawn last, which is the one on top, or null when there is none or
// init() has not succeeded. Statistics start from zero on each call and cover texture cameras too.
const Camera* GlRenderer::renderCameras(int screenW, int screenH, const SceneLook& look) {
  stats_ = {};
  if (!impl_) return nullptr;
  std::vector<Camera*> textureCams, screenCams;
  for (Camera* c : Camera::allEnabled()) {
    if (!c->gameObject()->activeInHierarchy()) continue;
    (c->rendersToTexture() ? textureCams : screenCams).push_back(c);
  }
  for (Camera* c : textureCams) {
    GpuTarget& t = impl_->targetFor(*c);
    impl_->drawCamera(*c, t.w, t.h, t.fbo, look, stats_);
  }
  // Stable, so cameras of equal depth keep their enable order and the later one draws on top.
  std::stable_sort(screenCams.begin(), screenCams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  // A camera that clears the colour hides everything drawn before it: start from the last one.
  std::size_t first = 0;
  // With flags color, depth, color, depth in depth order, `first` becomes 2 and the first two
  // cameras are skipped. If none clears colour it stays 0 and all are drawn.
  for (std::size_t i = 0; i < screenCams.size(); ++i)
    if (screenCams[i]->clearFlags == "color") first = i;
  // With no camera on screen, black is drawn so that the previous frame does not linger.
  if (screenCams.empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screenW, screenH);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return nullptr;
  }
  for (std::size_t i = first; i < screenCams.size(); ++i) impl_->drawCamera(*screenCams[i], screenW, screenH, 0, look, stats_);
  return screenCams.back();
}

// Draws over whatever the screen already holds, so it belongs after renderCameras(). Points are in
// world space and `cam` supplies the projection.
void GlRenderer::drawLines(const Camera& cam, int screenW, int screenH, const std::vector<DebugLine>& lines) {
  if (!impl_ || lines.empty()) return;
  std::vector<float> v;
  // Each line has two ends of seven floats, the layout given to lineVao in init().
  v.reserve(lines.size() * 14);
  for (const DebugLine& l : lines)
    for (const Vec3& p : {l.a, l.b}) v.insert(v.end(), {p.x, p.y, p.z, l.color.x, l.color.y, l.color.z, l.color.w});
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenW, screenH);
  glDisable(GL_DEPTH_TEST);  // overlays show what is behind walls too
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(impl_->lineProgram);
  Mat4 vp = cam.viewProjectionMatrix();
  glUniformMatrix4fv(impl_->lineViewProj, 1, GL_FALSE, &vp[0][0]);
  glBindVertexArray(impl_->lineVao);
  glBindBuffer(GL_ARRAY_BUFFER, impl_->lineVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

// Copies the screen into tightly packed RGB, top row first. On failure it returns false and leaves
// `rgb` untouched.
bool GlRenderer::readScreen(int w, int h, std::vector<std::uint8_t>& rgb) {
  if (w <= 0 || h <= 0) return false;
  // Read as RGBA because GLES guarantees that format for glReadPixels, while plain RGB is not
  // assured. The cast comes first so that the product is computed in size_t.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  // glGetError() hands back one recorded error per call, so it takes a loop to empty them before
  // the check after the read.
  while (glGetError() != GL_NO_ERROR) {
    // Errors left by earlier passes (the UI backend tries desktop-only state on GLES) are not ours.
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  if (glGetError() != GL_NO_ERROR) return false;
  rgb.resize(static_cast<std::size_t>(w) * h * 3);
  // GL's first row is the bottom one; images start at the top.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // For h = 1080, output row 0 comes from source row 1079. Alpha is dropped: four bytes in,
      // three out.
      const std::uint8_t* s = &rgba[(static_cast<std::size_t>(h - 1 - y) * w + x) * 4];
      std::uint8_t* d = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  return true;
}

}  // namespace hh
