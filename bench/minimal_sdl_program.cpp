// The anchor of VANT's desktop start: the least an SDL2 program does to put a first frame
// in a window (the way the desktop backend draws, on the window's own surface). It prints
// "frame" once the frame is presented and exits.
#include <SDL.h>

#include <cstdio>

int main(int, char**) {
    // A software frame, as the backend draws it: no GL context behind the window's surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, 1024, 768, SDL_WINDOW_SHOWN);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!surface) return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xC0, 0xC0, 0xC0));
    SDL_UpdateWindowSurface(window);
    SDL_PumpEvents();
    std::printf("frame\n");
    std::fflush(stdout);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
