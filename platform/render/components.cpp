// Component lists and reflection for cameras, renderers and lights.
#include "platform/reflect.h"
#include "platform/render/camera.h"
#include "platform/render/enabled_list.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"

namespace hh {

// The texture the renderer fills in at draw time has no entry here, since it is output of the
// renderer and not a setting. A field that is missing from this block stays unknown to reflection
// even though C++ code can use it.
HH_COMPONENT(Camera) {
  r.field("fieldOfView", &Camera::fieldOfView);
  r.field("nearClip", &Camera::nearClip);
  r.field("farClip", &Camera::farClip);
  r.field("depth", &Camera::depth);
  r.field("clearColor", &Camera::clearColor);
  r.field("clearFlags", &Camera::clearFlags);
  r.field("orthographic", &Camera::orthographic);
  r.field("orthographicSize", &Camera::orthographicSize);
  r.field("renderTextureWidth", &Camera::renderTextureWidth);
  r.field("renderTextureHeight", &Camera::renderTextureHeight);
  r.field("cullingMask", &Camera::cullingMask);
}

HH_COMPONENT(MeshRenderer) {
  r.field("mesh", &MeshRenderer::mesh);
  r.field("material", &MeshRenderer::material);
  r.field("color", &MeshRenderer::color);
  r.field("castShadows", &MeshRenderer::castShadows);
}

HH_COMPONENT(Light) {
  r.field("lightType", &Light::lightType);
  r.field("color", &Light::color);
  r.field("intensity", &Light::intensity);
  r.field("range", &Light::range);
}

HH_COMPONENT(RenderSettings) {
  r.field("ambientSkyColor", &RenderSettings::ambientSkyColor);
  r.field("ambientGroundColor", &RenderSettings::ambientGroundColor);
  r.field("fogColor", &RenderSettings::fogColor);
  r.field("fogDensity", &RenderSettings::fogDensity);
}

void Camera::OnEnable() { EnabledList<Camera>::Add(this); }
void Camera::OnDisable() { EnabledList<Camera>::Remove(this); }
const std::vector<Camera*>& Camera::allEnabled() { return EnabledList<Camera>::All(); }

// Walks the list in enable order and returns at the first match, so with two tagged cameras the
// one switched on earlier wins, whatever their depths. Switching a camera off and on again moves
// it to the back of that order.
Camera* Camera::main() {
  for (Camera* c : EnabledList<Camera>::All())
    if (c->gameObject() && c->gameObject()->activeInHierarchy() && c->compareTag("MainCamera")) return c;
  return nullptr;
}

void MeshRenderer::OnEnable() { EnabledList<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { EnabledList<MeshRenderer>::Remove(this); }
const std::vector<MeshRenderer*>& MeshRenderer::allEnabled() { return EnabledList<MeshRenderer>::All(); }

// Order matters here: the renderer takes its one directional light from the front of this list,
// skipping inactive objects.
void Light::OnEnable() { EnabledList<Light>::Add(this); }
void Light::OnDisable() { EnabledList<Light>::Remove(this); }
const std::vector<Light*>& Light::allEnabled() { return EnabledList<Light>::All(); }

void RenderSettings::OnEnable() { EnabledList<RenderSettings>::Add(this); }
void RenderSettings::OnDisable() { EnabledList<RenderSettings>::Remove(this); }
// The settings enabled first win; once they are disabled, the next in the list take over. Null
// means none are enabled, so callers need their own fallback.
RenderSettings* RenderSettings::active() {
  const auto& v = EnabledList<RenderSettings>::All();
  return v.empty() ? nullptr : v.front();
}

}  // namespace hh
