// Music loops. Each loop is a whole number of bars and notes that ring past the end continue at
// the start, so the clip loops without a seam.
#pragma once

#include "dsp.h"

namespace synth {

Buffer MusicNormal();   // calm, a little sneaky: the house while nobody has seen you
Buffer MusicChase();    // fast and tense: the neighbor is after you
Buffer MusicMenu();     // playful and mysterious
Buffer MusicLoading();  // a soft, waiting pad

}  // namespace synth
