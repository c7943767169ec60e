/* The floor of process start and dynamic linking: does nothing, but is linked against the
 * same SDL2, SDL_image and SDL_ttf libraries as the window floor (and makes one call into
 * each, so that the linker keeps them). */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <stdio.h>

int main(int argc, char** argv) {
  (void)argv;
  if (argc > 99) { /* never: keeps one reference into each library */
    SDL_Init(0);
    IMG_Init(0);
    TTF_Init();
  }
  puts("floor");
  return 0;
}
