// The application as the game sees it: open a link in the browser or the store, quit.
#pragma once

#include <string>
#include <string_view>

namespace hh {

class Application {
 public:
  // Hands `url` to the desktop's opener (xdg-open, or the program named by HUSHHOUSE_OPENER) as
  // one argument, never through a shell, and returns without waiting for it. Only http, https,
  // market and itms-apps links of printable characters without spaces are opened; anything else
  // is refused with a log line and false. A headless run without HUSHHOUSE_OPENER checks the link
  // and logs it instead of opening it (true). False too when the opener cannot be started.
  // Main thread.
  static bool OpenURL(const std::string& url);
  // Whether OpenURL would accept the link (the configuration checks its store links with it).
  static bool CanOpenURL(std::string_view url);
  // Ends the main loop after this frame, exit code 0.
  static void Quit();
};

// Lower-case scheme of an address ("https" for "HTTPS://x"); "" when it does not start with one.
std::string UrlScheme(std::string_view url);
// Host of a "scheme://host[:port]/..." address, lower-case, without brackets for IPv6; "" when
// there is none, or when the address carries user information ("user@host"), which only ever
// serves to disguise the real host.
std::string UrlHost(std::string_view url);
// Printable ASCII only, no spaces: what a link may hold before it reaches a program or the log.
bool IsPlainUrlText(std::string_view url);

}  // namespace hh
