#include "platform/sdl/start/sdl_runtime.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <optional>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/sdl/render/video_setup.h"
#include "platform/sdl/script/script_run.h"
#include "platform/sdl/start/launch.h"
#include "platform/sdl/start/platform_start.h"

namespace platform::sdl {

namespace {

// Pixel buffers of a screen's size come and go with every screen. glibc serves them with mmap
// until the first is freed, then raises its threshold and keeps later ones in the heap, which
// does not shrink: a fixed threshold gives each one back to the system when it is freed.
void keepLargeBuffersMapped() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

// A standard stream closed by whoever started the game: its number would go to the next file
// opened (a box, the trace), and the console's lines into it. It is held by /dev/null instead,
// and a closed standard output counts as a console that cannot be written.
void holdClosedStandardStreams() {
#ifndef __EMSCRIPTEN__
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int held = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
    if (fd == STDOUT_FILENO) std::cout.setstate(std::ios::badbit);
  }
#endif
}

}  // namespace

int run(const LaunchOptions& options, const Game& game) {
  keepLargeBuffersMapped();
  holdClosedStandardStreams();
  std::optional<ParsedScript> script;
  if (options.script) {
    script = loadScript(*options.script, std::cerr);
    if (!script) return 2;
    if (script->endsLive && !options.window) {
      std::cerr << *options.script << ": live needs --window\n";
      return 2;
    }
  }
  setVideoHints(options);
  if (!script) startInPage(options, game);
  std::optional<int> status;
  StartupTimes times;
  {
    Launch launch(options, game, std::move(script));
    while (!status) status = stepOrFail(launch);
    times = launch.times();
  }  // what the run made goes before SDL does
  SDL_Quit();
  if (options.exitAfterFirstFrame) {
    times.mark("teardown");
    times.write(std::cerr);
  }
  return *status;
}

}  // namespace platform::sdl
