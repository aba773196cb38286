// The defaults the main menu writes the first time the game starts.
#pragma once

namespace hh {

// Reads "1stTimeInGame"; when it is 0, writes the first-run settings and returns true. Otherwise
// writes nothing and returns false. Main thread.
bool WriteFirstRunDefaults();

}  // namespace hh
