// SDL, loaded when a window, a sound device or an offscreen surface is first asked for rather
// than when the program starts. SDL links some fifty libraries (X11, Wayland, PulseAudio and
// theirs), and loading them costs about 8 ms of the processor at every start: a headless run,
// the version line and every test of the game's logic do without them.
//
//   std::string why;
//   const SdlLibrary* sdl = SdlLibrary::load(&why); // null, and why, without a usable SDL
//   if (!sdl) return fail("no window: " + why);
//   sdl->SDL_InitSubSystem(SDL_INIT_VIDEO);
//
// Once loaded, `sdl()` gives the same functions; the library stays loaded to the end.
#pragma once

#include <SDL2/SDL.h>

#include <string>

namespace platform::sdl {

// Every SDL function the game calls.
#define TRAINSPIN_SDL_FUNCTIONS(X)                                                                           \
    X(SDL_CloseAudioDevice)                                                                                  \
    X(SDL_CreateRGBSurfaceWithFormatFrom)                                                                    \
    X(SDL_CreateWindow)                                                                                      \
    X(SDL_Delay)                                                                                             \
    X(SDL_DestroyWindow)                                                                                     \
    X(SDL_FreeSurface)                                                                                       \
    X(SDL_GL_CreateContext)                                                                                  \
    X(SDL_GL_DeleteContext)                                                                                  \
    X(SDL_GL_GetDrawableSize)                                                                                \
    X(SDL_GL_MakeCurrent)                                                                                    \
    X(SDL_GL_ResetAttributes)                                                                                \
    X(SDL_GL_SetAttribute)                                                                                   \
    X(SDL_GL_SetSwapInterval)                                                                                \
    X(SDL_GL_SwapWindow)                                                                                     \
    X(SDL_GetCurrentDisplayMode)                                                                             \
    X(SDL_GetCurrentVideoDriver)                                                                             \
    X(SDL_GetError)                                                                                          \
    X(SDL_GetHint)                                                                                           \
    X(SDL_GetHintBoolean)                                                                                    \
    X(SDL_GetPerformanceCounter)                                                                             \
    X(SDL_GetPerformanceFrequency)                                                                           \
    X(SDL_GetTicks)                                                                                          \
    X(SDL_GetWindowDisplayIndex)                                                                             \
    X(SDL_GetWindowFlags)                                                                                    \
    X(SDL_GetWindowSize)                                                                                     \
    X(SDL_InitSubSystem)                                                                                     \
    X(SDL_OpenAudioDevice)                                                                                   \
    X(SDL_PauseAudioDevice)                                                                                  \
    X(SDL_PollEvent)                                                                                         \
    X(SDL_QuitSubSystem)                                                                                     \
    X(SDL_SetHint)                                                                                           \
    X(SDL_SetHintWithPriority)                                                                               \
    X(SDL_SetWindowFullscreen)                                                                               \
    X(SDL_SetWindowIcon)                                                                                     \
    X(SDL_WaitEventTimeout)                                                                                  \
    X(SDL_WasInit)

struct SdlLibrary {
#define TRAINSPIN_SDL_POINTER(name) decltype(&::name) name = nullptr;
    TRAINSPIN_SDL_FUNCTIONS(TRAINSPIN_SDL_POINTER)
#undef TRAINSPIN_SDL_POINTER

    // Loads SDL on the first call (from any thread) and gives the same answer after that:
    // null, with the reason in *why, when the library or one of its functions is missing.
    static const SdlLibrary* load(std::string* why = nullptr);
};

// The loaded library; only after a load() that succeeded.
const SdlLibrary& sdl();

} // namespace platform::sdl
