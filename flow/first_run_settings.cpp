/*
 * Delegates to WriteFirstRunDefaults at wake, which writes nothing once its marker is stored.
 */
#include "flow/first_run_settings.h"

#include "flow/first_run.h"
#include "platform/reflect.h"

namespace hh {

void FirstRunSettings::Awake() { WriteFirstRunDefaults(); }

HH_COMPONENT(FirstRunSettings) {}

}  // namespace hh
