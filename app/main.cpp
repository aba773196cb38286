#include "platform/engine.h"

int main() {
  hh::Engine engine;
  for (int i = 0; i < 10; ++i) engine.step(1.0 / 60.0);
  return 0;
}
