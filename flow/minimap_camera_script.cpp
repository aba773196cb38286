/*
 * Two followers for the minimap, both run in LateUpdate: one places its object above the player,
 * the other hands a camera's texture to an Image.
 */
#include "flow/minimap_camera_script.h"

#include "platform/reflect.h"
#include "platform/render/camera.h"
#include "platform/ui/widgets.h"

namespace hh {

void MinimapCameraScript::Start() {
  player = GameObject::find("Player");
}

void MinimapCameraScript::LateUpdate() {
  if (!player) return;
  // Only the position is written. At the default height, a player at y = 2 puts this object at y =
  // 112.
  transform().setPosition(player->transform().position() + height * Vec3(0.f, 1.f, 0.f));
}

// Looks everything up again each frame, so a render target that becomes ready later is picked up;
// until then the texture is null.
void MinimapView::LateUpdate() {
  Image* image = getComponent<Image>();
  Camera* camera = cameraObject ? cameraObject->getComponent<Camera>() : nullptr;
  // The draw flips the rows of a render target itself; it only needs the texture.
  if (image && camera) image->textureId = camera->targetTexture().ready() ? camera->targetTexture().imTextureId() : nullptr;
}

HH_COMPONENT(MinimapCameraScript) {
  r.field("player", &MinimapCameraScript::player);
  r.field("height", &MinimapCameraScript::height);
}

HH_COMPONENT(MinimapView) { r.field("cameraObject", &MinimapView::cameraObject); }

}  // namespace hh
