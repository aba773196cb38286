/*
 * Checks links, starts an outside program to open them, and passes quit requests to the engine.
 * OpenURL first asks CanOpenURL, which requires plain text, then a known scheme and, for web
 * links, a host. An accepted link is either logged or handed to the opener, whose exit status a
 * detached thread collects while the game runs on.
 */
#include "platform/application.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/engine.h"
#include "platform/log.h"

// Handed to posix_spawnp, so the opener inherits the game's environment.
extern char** environ;

namespace hh {

namespace {
// Changes A to Z only, whatever the locale; other bytes pass through.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// The text before the first colon, provided it starts with a letter. "a/b:c" gives "", because the
// slash is met before the colon.
std::string UrlScheme(std::string_view url) {
  if (url.empty() || !isAlpha(url[0])) return {};
  for (std::size_t i = 1; i < url.size(); ++i) {
    char c = url[i];
    if (c == ':') return lower(url.substr(0, i));
    if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return {};
}

std::string UrlHost(std::string_view url) {
  std::string scheme = UrlScheme(url);
  if (scheme.empty()) return {};
  // Skips the colon too; a non-empty scheme means there is one at that position.
  std::string_view rest = url.substr(scheme.size() + 1);
  if (rest.substr(0, 2) != "//") return {};
  rest.remove_prefix(2);
  // With no delimiter the search gives npos and the authority is all that remains.
  std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // Looks in the authority alone, so an @ in the path or query does no harm.
  if (authority.find('@') != std::string_view::npos) return {};
  std::string_view host;
  std::string_view port;
  if (!authority.empty() && authority[0] == '[') {
    auto close = authority.find(']');
    if (close == std::string_view::npos) return {};
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') return {};
      port = after.substr(1);
    }
  } else {
    // "Shop:80" splits into host "Shop" and port "80". An IPv6 host without brackets leaves
    // further colons in the port, and the digit check below turns it away.
    auto colon = authority.find(':');
    host = authority.substr(0, colon);
    if (colon != std::string_view::npos) port = authority.substr(colon + 1);
  }
  for (char c : port)
    if (!isDigit(c)) return {};
  return lower(host);
}

// Bytes from 0x80 up are refused as well, so UTF-8 text has to be percent-encoded first.
bool IsPlainUrlText(std::string_view url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c >= 0x7f) return false;
  return !url.empty();
}

bool Application::CanOpenURL(std::string_view url) {
  if (!IsPlainUrlText(url)) return false;
  std::string scheme = UrlScheme(url);
  if (scheme == "http" || scheme == "https") return !UrlHost(url).empty();
  // Something must follow the colon: "market:" has 7 characters, which is 6 + 1, and is refused.
  if (scheme == "market" || scheme == "itms-apps") return url.size() > scheme.size() + 1;
  return false;
}

bool Application::OpenURL(const std::string& url) {
  if (!CanOpenURL(url)) {
    // The refused text stays out of the log: it may be anything, line breaks included.
    Debug::LogWarning("OpenURL: refused a link that is not a plain http, https, market or itms-apps address");
    return false;
  }
  // A variable that is set but empty counts as unset. A filled one is used even in a headless run.
  const char* override = std::getenv("HUSHHOUSE_OPENER");
  Engine* engine = Engine::currentOrNull();
  if ((!override || !*override) && (!engine || engine->headless())) {
    Debug::Log("OpenURL (headless, not opened): " + url);
    return true;
  }
  std::string opener = override && *override ? override : "xdg-open";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The opener needs none of our files or sockets.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // Signals that are blocked or ignored here would stay so in the opener, so it starts with an
  // empty mask and default handling. The two flags below are what make these attributes take
  // effect.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // The link is one argument of its own: no shell ever sees it.
  std::string arg = url;
  // argv needs writable char pointers, hence the copy of the const url.
  char* argv[] = {opener.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // Searches PATH for a bare program name. The error comes back as the return value, not through
  // errno.
  int rc = posix_spawnp(&pid, opener.c_str(), &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Debug::LogWarning("OpenURL: cannot start " + opener + " (" + std::strerror(rc) + ")");
    return false;
  }
  // Reaped in the background so the opener never lingers as a zombie, and the game never waits.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

void Application::Quit() {
  if (Engine* e = Engine::currentOrNull()) e->requestQuit(0);
}

}  // namespace hh
