/*
 * Scales a random point in the unit sphere by burstSpeed for each piece, replacing whatever
 * velocity it had before.
 */
#include "house/glass_shards.h"

#include "platform/physics/rigidbody.h"
#include "platform/random.h"
#include "platform/reflect.h"

namespace hh {

void GlassShards::OnEnable() {
  for (Rigidbody* rb : gameObject()->getComponentsInChildren<Rigidbody>()) rb->setVelocity(Random::insideUnitSphere() * burstSpeed);
}

HH_COMPONENT(GlassShards) { r.field("burstSpeed", &GlassShards::burstSpeed); }

}  // namespace hh
