// Screen size in pixels. Headless it is the --screen size (default 1280x720); in a window the
// rendering module keeps it up to date with the drawable size.
#pragma once

namespace hh {

class Screen {
 public:
  static int width();
  static int height();
  static void setSize(int w, int h);  // the window (or --screen) sets it
};

}  // namespace hh
