// The floor under the game's launch: the same window and renderer, one cleared frame presented,
// then exit. With --decode DIR the title's five images are decoded first, one after another,
// and held to the end, as a game that shows them must.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kTitleImages[] = {"startPage.png", "title.png", "tavin5.jpg", "start.png",
                                        "review-button.png"};

}  // namespace

int main(int argc, char* argv[]) {
  std::string decodeDir;
  if (argc == 3 && std::string(argv[1]) == "--decode") {
    decodeDir = argv[2];
  } else if (argc != 1) {
    std::fprintf(stderr, "usage: %s [--decode ASSET_DIR]\n", argv[0]);
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  std::vector<SDL_Surface*> decoded;
  if (!decodeDir.empty()) {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    for (const char* file : kTitleImages) {
      SDL_Surface* surface = IMG_Load((decodeDir + "/" + file).c_str());
      if (!surface) {
        std::fprintf(stderr, "cannot decode %s: %s\n", file, IMG_GetError());
        return 1;
      }
      decoded.push_back(surface);
    }
  }
  SDL_Window* window =
      SDL_CreateWindow("Tavin Trivia", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
  if (!window) return 1;
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  for (SDL_Surface* surface : decoded) SDL_FreeSurface(surface);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
