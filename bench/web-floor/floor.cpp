// The floor a page is held against: SDL's window (high-DPI) and renderer in WebAssembly, one
// cleared frame presented, marked for the page's timing like the game's first title frame.
// With "loop" it then keeps an empty main loop, stepped on every animation frame.
#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <cstring>

namespace {

void nothing() {}

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 1 ? std::atoi(argv[1]) : 412;
  const int height = argc > 2 ? std::atoi(argv[2]) : 915;
  const bool loop = argc > 3 && std::strcmp(argv[3], "loop") == 0;
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        width, height, SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  EM_ASM(performance.mark('first-frame'));
  if (loop) emscripten_set_main_loop(nothing, 0, 1);
  return 0;
}
