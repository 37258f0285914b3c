// The floor under the game's launch: the same window and renderer, one cleared frame presented,
// then exit. With --decode DIR the title's five images are decoded first, one after another,
// and held to the end, as a game that shows them must. With --sound an audio device is opened
// as the game's (44.1 kHz, 16-bit stereo, 1024 frames a buffer) and playing before the frame.
// The time from the frame presented to the end is written to standard error as
// "floor teardown MS", as the game's --exit-after-first-frame writes its own.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* kTitleImages[] = {"startPage.png", "title.png", "tavin5.jpg", "start.png",
                                        "review-button.png"};

}  // namespace

int main(int argc, char* argv[]) {
  std::string decodeDir;
  bool sound = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--decode" && i + 1 < argc) {
      decodeDir = argv[++i];
    } else if (arg == "--sound") {
      sound = true;
    } else {
      std::fprintf(stderr, "usage: %s [--decode ASSET_DIR] [--sound]\n", argv[0]);
      return 2;
    }
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | (sound ? SDL_INIT_AUDIO : 0)) != 0) return 1;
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
  SDL_AudioDeviceID audio = 0;
  if (sound) {
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    audio = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (audio == 0) {
      std::fprintf(stderr, "no audio device: %s\n", SDL_GetError());
      return 1;
    }
    SDL_PauseAudioDevice(audio, 0);
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  const auto presented = std::chrono::steady_clock::now();
  for (SDL_Surface* surface : decoded) SDL_FreeSurface(surface);
  if (audio != 0) SDL_CloseAudioDevice(audio);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  const std::chrono::duration<double, std::milli> teardown =
      std::chrono::steady_clock::now() - presented;
  std::fprintf(stderr, "floor teardown %.1f\n", teardown.count());
  return 0;
}
