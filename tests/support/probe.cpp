/*
 * Gives two test components' members string names for reflection. Probe's three counters are left
 * out, so its `label` and `logFrames` are the members reachable by name; Holder registers eleven
 * fields of its own.
 */
#include "tests/support/probe.h"

#include "platform/reflect.h"

namespace hh::test {
HH_COMPONENT(Probe) {
  r.field("label", &Probe::label);
  r.field("logFrames", &Probe::logFrames);
}
}  // namespace hh::test

#include "tests/support/holder.h"

namespace hh::test {
HH_COMPONENT(Holder) {
  r.field("count", &Holder::count);
  r.field("speed", &Holder::speed);
  r.field("flag", &Holder::flag);
  r.field("text", &Holder::text);
  r.field("offset", &Holder::offset);
  r.field("turn", &Holder::turn);
  r.field("target", &Holder::target);
  r.field("probe", &Holder::probe);
  r.field("list", &Holder::list);
  r.field("mask", &Holder::mask);
  r.field("spawn", &Holder::spawn);
}
}  // namespace hh::test
