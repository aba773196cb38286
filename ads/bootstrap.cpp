#include "ads/bootstrap.h"

#include <memory>

#include "ads/ads_init.h"
#include "platform/config.h"
#include "platform/engine.h"

namespace hh {

GameObject* CreateAdManager(Engine& engine) {
  // Staged first, so the game identifier is in place when the manager wakes.
  auto staged = std::make_unique<GameObject>("AdManager");
  staged->addComponent<ADSInit>()->gameId = GameConfig::current().adGameId;
  GameObject* go = engine.adopt(std::move(staged));
  engine.dontDestroyOnLoad(go);
  return go;
}

}  // namespace hh
