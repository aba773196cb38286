// Writes mono float samples as 16-bit PCM WAV or as Ogg Vorbis.
#pragma once

#include <string>

#include "dsp.h"

namespace synth {

bool WriteWav(const std::string& path, const Buffer& samples);
// quality: libvorbis VBR quality, -0.1 (smallest) to 1.0.
bool WriteOgg(const std::string& path, const Buffer& samples, float quality);

}  // namespace synth
