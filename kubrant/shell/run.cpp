#include "kubrant/shell/run.h"

namespace kubrant::shell {

// Until start-up and the main loop land: a small screen test that shows the colours and waits
// for Esc.
int Run(platform::Platform& platform) {
  platform.SetGraphicsMode();
  for (int c = 0; c < 16; ++c) platform.FillBox(c * 20, 0, c * 20 + 19, 99, c);
  platform.WriteTextAt(15, 12, "KUBRANT screen test");
  for (;;) {
    std::string key = platform.ReadKey();
    if (key == "\x1b") return 0;
  }
}

}  // namespace kubrant::shell
