/* The floor the browser build's first frame is measured against: the same SDL library and
   the same kind of page, a 450x800 window with the software renderer that clears its canvas
   once and shows it. Its page sets Module.firstFrameMs like the game's. */
#include <SDL.h>
#include <emscripten.h>

static SDL_Renderer* renderer;
static int shown;

static void turn(void) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
  }
  if (shown) return;
  SDL_SetRenderDrawColor(renderer, 0x1D, 0x3F, 0x7A, 0xFF);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  shown = 1;
  EM_ASM({ Module.firstFrameMs = performance.now(); });
}

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        450, 800, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == NULL) return 1;
  renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == NULL) return 1;
  emscripten_set_main_loop(turn, 0, 0);
  return 0;
}
