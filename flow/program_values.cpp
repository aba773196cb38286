// Registers the program-wide values that outlive scenes, so the state dump shows them.
#include "flow/control_type_script.h"
#include "flow/general_menu.h"
#include "flow/minimap_camera_script.h"
#include "platform/reflect.h"

namespace hh {

HH_STATIC("GeneralMenu.selectedLevel", GeneralMenu::selectedLevel);
HH_STATIC("ControlTypeScript.activeContrType", ControlTypeScript::activeContrType);
HH_STATIC("MinimapCameraScript.playerFloor", MinimapCameraScript::playerFloor);

}  // namespace hh
