/*
 * Keeps one process-wide pixel size and raises any width or height below 1 to 1.
 */
#include "platform/screen.h"

#include <algorithm>

namespace hh {

namespace {
int g_w = 1280, g_h = 720;
}

int Screen::width() { return g_w; }
int Screen::height() { return g_h; }
void Screen::setSize(int w, int h) {
  g_w = std::max(1, w);
  g_h = std::max(1, h);
}

}  // namespace hh
