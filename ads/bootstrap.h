// Creates the ad manager at program start, before the first scene, so that the ad moments of the
// menu, the loading screen and the levels find it registered whichever scene the run starts with.
#pragma once

namespace hh {

class Engine;
class GameObject;

// A root object "AdManager" carrying ADSInit with the ad network game identifier of the game
// configuration. The object is kept across scene loads from its creation on (the manager marks
// it so again on its first frame), so the first scene load, which unloads every other root, leaves
// it alone. Call once, on the main thread, after the configuration is loaded.
GameObject* CreateAdManager(Engine& engine);

}  // namespace hh
