#include "flow/first_run.h"

#include "platform/prefs.h"

namespace hh {

bool WriteFirstRunDefaults() {
  if (PlayerPrefs::GetInt("1stTimeInGame") != 0) return false;
  // The marker goes first, so it is in the same flush as the values it vouches for.
  PlayerPrefs::SetInt("1stTimeInGame", 1);
  PlayerPrefs::SetFloat("Sensitivity", 4.9f);
  PlayerPrefs::SetInt("Language", 0);
  PlayerPrefs::SetFloat("Volume", 1.0f);
  PlayerPrefs::SetFloat("MusicVolume", 1.0f);
  return true;
}

}  // namespace hh
