// The state dump: JSON of the scene, the clock, every object with its registered components and
// fields, the class-level values and the settings store. Tests and tools read it.
#pragma once

#include <string>

namespace hh {

class Engine;

// The dump as JSON text (pretty-printed).
std::string DumpState(const Engine& engine);
// Writes it to a file; false with a log line when the file cannot be written.
bool WriteDump(const Engine& engine, const std::string& path);

}  // namespace hh
