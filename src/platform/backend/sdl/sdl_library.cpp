#include "platform/backend/sdl/sdl_library.h"

#include <dlfcn.h>

#include <cstdlib>

namespace platform::sdl {

namespace {

// SDL 2's name for the library the linker would have picked.
constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

struct Loaded {
    SdlLibrary functions;
    bool ok = false;
    std::string why;
};

Loaded open() {
    Loaded l;
    void* handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* e = ::dlerror();
        l.why = std::string("SDL 2 could not be loaded: ") + (e ? e : kLibraryName);
        return l;
    }
    bool complete = true;
    // A missing function is named; an older SDL may lack one the game calls.
#define TRAINSPIN_SDL_RESOLVE(name)                                                                          \
    l.functions.name = reinterpret_cast<decltype(&::name)>(::dlsym(handle, #name));                          \
    if (complete && !l.functions.name) {                                                                     \
        complete = false;                                                                                    \
        l.why = std::string("the SDL 2 library is too old: it has no ") + #name;                             \
    }
    TRAINSPIN_SDL_FUNCTIONS(TRAINSPIN_SDL_RESOLVE)
#undef TRAINSPIN_SDL_RESOLVE
    l.ok = complete; // the handle stays open: loading twice would give the same answer
    return l;
}

const Loaded& loaded() {
    static const Loaded l = open();
    return l;
}

} // namespace

const SdlLibrary* SdlLibrary::load(std::string* why) {
    const Loaded& l = loaded();
    if (!l.ok && why) *why = l.why;
    return l.ok ? &l.functions : nullptr;
}

const SdlLibrary& sdl() {
    const Loaded& l = loaded();
    if (!l.ok) std::abort(); // a caller that did not check load() first
    return l.functions;
}

} // namespace platform::sdl
