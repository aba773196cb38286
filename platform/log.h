// Debug log: plain lines, to stderr or to the file given with --log. Main thread or any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace hh {

class Debug {
 public:
  // One plain line, exactly as given (no level or time prefix: tools and tests read these lines).
  static void Log(std::string_view line);
  // Problems in content or configuration that the game survives.
  static void LogWarning(std::string_view line);
  static void LogError(std::string_view line);

  template <class... Args>
  static void Logf(fmt::format_string<Args...> f, Args&&... args) {
    Log(fmt::format(f, std::forward<Args>(args)...));
  }

  // Sends the log to a file instead of stderr (empty path: back to stderr).
  static bool SetLogFile(const std::string& path);
  // Every line also goes to this observer (tests read the log through it); null removes it.
  static void SetObserver(std::function<void(std::string_view)> observer);
  static void Flush();
};

}  // namespace hh
