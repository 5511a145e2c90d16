/* The floor of the host's start-up: a minimal SDL2 program that opens one window of the
 * host window's size, presents one frame, says "ready" and waits to be ended.
 *   minimal_sdl_window [--plain-framebuffer]   (the latter asks for SDL's plain window
 *                                                framebuffer, as our backend does) */
#include <SDL.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char** argv) {
  SDL_Window* w;
  SDL_Surface* s;
  if (argc > 1 && strcmp(argv[1], "--plain-framebuffer") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  w = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1000, 720, SDL_WINDOW_SHOWN);
  s = w ? SDL_GetWindowSurface(w) : NULL;
  if (!s) return 1;
  SDL_FillRect(s, NULL, SDL_MapRGB(s->format, 240, 240, 240));
  SDL_UpdateWindowSurface(w);
  printf("ready\n");
  fflush(stdout);
  for (;;) {
    SDL_Event e;
    if (SDL_WaitEvent(&e) && e.type == SDL_QUIT) break;
  }
  SDL_Quit();
  return 0;
}
