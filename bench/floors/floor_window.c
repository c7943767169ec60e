/* The floor of a window start: an SDL2 window with the software renderer showing one PNG
 * and one line of text, built with the same libraries as the game. Prints the monotonic
 * time of its first presented frame ("first frame shown at monotonic <ns> ns"), then
 * either quits or, with --wait, blocks on the event queue until it is closed (the floor of
 * an idle program: no wake-ups at all).
 * Usage: floor_window PICTURE FONT [--wait] */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

static long long monotonicNs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: floor_window PICTURE FONT [--wait]\n");
    return 2;
  }
  const int wait = argc > 3 && strcmp(argv[3], "--wait") == 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   450, 800, SDL_WINDOW_SHOWN);
  if (!w) return 1;
  /* Software drawing shown without the GL stack, as the game shows it. */
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  if (!r) return 1;
  SDL_Surface* picture = IMG_Load(argv[1]);
  TTF_Font* font = TTF_OpenFont(argv[2], 32);
  if (!picture || !font) return 1;
  SDL_Color white = {255, 255, 255, 255};
  SDL_Surface* line = TTF_RenderUTF8_Blended(font, "The price is right", white);
  SDL_Texture* tp = SDL_CreateTextureFromSurface(r, picture);
  SDL_Texture* tl = SDL_CreateTextureFromSurface(r, line);
  SDL_SetRenderDrawColor(r, 20, 40, 80, 255);
  SDL_RenderClear(r);
  SDL_Rect dp = {25, 100, 400, 400};
  SDL_RenderCopy(r, tp, NULL, &dp);
  SDL_Rect dl = {25, 600, line->w, line->h};
  SDL_RenderCopy(r, tl, NULL, &dl);
  SDL_RenderPresent(r);
  fprintf(stderr, "first frame shown at monotonic %lld ns\n", monotonicNs());
  fflush(stderr);
  if (wait) {
    SDL_Event e;
    while (SDL_WaitEvent(&e))
      if (e.type == SDL_QUIT) break;
  }
  SDL_FreeSurface(line);
  SDL_FreeSurface(picture);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
