#include "platform/sdl/start/platform_start.h"

#include <fcntl.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cerrno>
#include <iostream>
#include <utility>

#include "platform/sdl/loop/window_loop.h"
#include "platform/sdl/start/launch.h"

namespace platform::sdl {

void prepareProcess() {
  // Pixel buffers of a screen's size come and go with every screen. glibc serves them with mmap
  // until the first is freed, then raises its threshold and keeps later ones in the heap, which
  // does not shrink: a fixed threshold gives each one back to the system when it is freed.
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  // A standard stream closed by whoever started the game: its number would go to the next file
  // opened (a box, the trace), and the console's lines into it. It is held by /dev/null
  // instead, and a closed standard output counts as a console that cannot be written.
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int held = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
    if (fd == STDOUT_FILENO) std::cout.setstate(std::ios::badbit);
  }
}

// No page to hand the start-up to: run takes the steps one after another.
std::future<void> runBeside(std::function<void()> work) {
  return std::async(std::launch::async, std::move(work));
}

void startInPage(const LaunchOptions&, const Game&) {}

int runLive(Engine& engine, SdlWindow& window, StageRenderer& renderer, PlatformAudio& audio,
            const Game&, const LaunchOptions& options, StartupTimes& times) {
  WindowLoop loop(engine, window, renderer, audio);
  if (!options.exitAfterFirstFrame) return unlessTraceLost(loop.run(), engine, options);
  loop.exitAfterFirstFrame([&times] { times.mark("first-frame"); });
  const int status = loop.run();
  // What waited for the first frame (the bank's fit warnings).
  times.mark("after-first-frame");
  return unlessTraceLost(status, engine, options);
}

}  // namespace platform::sdl
