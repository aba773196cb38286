/*
 * Writes plain lines through one shared spdlog logger and hands each to an optional observer. The
 * Log calls meet in emit(), and g_mutex guards both the logger and the observer. Unless
 * SetLogFile() has installed a logger earlier, the first use creates one on stderr.
 */
#include "platform/log.h"

#include <mutex>

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace hh {

namespace {
std::mutex g_mutex;
std::shared_ptr<spdlog::logger> g_logger;
std::function<void(std::string_view)> g_observer;

// Call with g_mutex held: the creation on first use has no locking of its own.
spdlog::logger& logger() {
  if (!g_logger) {
    g_logger = std::make_shared<spdlog::logger>("hushhouse", std::make_shared<spdlog::sinks::stderr_sink_mt>());
    g_logger->set_pattern("%v");
    g_logger->set_level(spdlog::level::trace);
  }
  return *g_logger;
}

void emit(spdlog::level::level_enum lvl, std::string_view line) {
  std::function<void(std::string_view)> obs;
  {
    std::lock_guard lock(g_mutex);
    // Passed as an argument, not as the format, so braces in the line are printed as they are.
    logger().log(lvl, "{}", line);
    obs = g_observer;
  }
  // Runs on a copy after the lock is released, so an observer may itself log or call SetObserver()
  // without deadlocking.
  if (obs) obs(line);
}
}  // namespace

void Debug::Log(std::string_view line) { emit(spdlog::level::info, line); }
void Debug::LogWarning(std::string_view line) { emit(spdlog::level::warn, line); }
void Debug::LogError(std::string_view line) { emit(spdlog::level::err, line); }

bool Debug::SetLogFile(const std::string& path) {
  std::lock_guard lock(g_mutex);
  try {
    std::shared_ptr<spdlog::sinks::sink> sink;
    if (path.empty()) {
      sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    } else {
      // `true` truncates an existing file. If opening throws, g_logger has not been touched and
      // logging continues where it was.
      sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
    }
    g_logger = std::make_shared<spdlog::logger>("hushhouse", sink);
    g_logger->set_pattern("%v");
    g_logger->set_level(spdlog::level::trace);
    // Flushes after each line, so the file can be read while the program runs.
    g_logger->flush_on(spdlog::level::trace);
    return true;
  } catch (const spdlog::spdlog_ex&) {
    return false;
  }
}

void Debug::SetObserver(std::function<void(std::string_view)> observer) {
  std::lock_guard lock(g_mutex);
  g_observer = std::move(observer);
}

void Debug::Flush() {
  std::lock_guard lock(g_mutex);
  logger().flush();
}

}  // namespace hh
