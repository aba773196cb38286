// Sound effects of the house: footsteps, jumps, doors, locks, throws, food, glass, the sting
// when the player is caught. Each returns mono samples at synth::kRate, peak below 1.
#pragma once

#include <cstdint>

#include "dsp.h"

namespace synth {

// A step on a wooden floor. `variant` changes pitch, weight and the board's knock.
Buffer Footstep(int variant);
// The neighbor's step: a heavier body in hard shoes.
Buffer NeighborStep();
Buffer Jump();
Buffer Land();
Buffer DoorCreak();
Buffer Unlock();
Buffer Throw();
Buffer Eat();
Buffer GlassBreak();
Buffer Caught();

}  // namespace synth
