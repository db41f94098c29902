// Every SDL function the program calls, forwarded to the library loaded on
// its first use (see sdl_library.h). A new SDL call takes one line here
// (the linker names the function that is missing): its return type, name,
// parameters as SDL declares them, the arguments, and what it returns
// without the library.
#include "console/sdl_library.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <string>

namespace console {

// A bare file name with no slash, so dlopen looks for it along the dynamic linker's search path.
// The header's extern declaration must stay visible here: a const at namespace scope would
// otherwise have internal linkage, and other files could not link to it.
const char* const kSdlLibraryFile = "libSDL2-2.0.so.0";

namespace {

// Holds the pointer alone, not a copy of the text, so a name given to UseSdlLibraryFile has to
// live until the library is loaded. TheLibrary reads it a single time.
std::atomic<const char*> libraryFile{kSdlLibraryFile};

// The outcome of the one attempt to load. Either handle is set and error is empty, or handle is
// null and error holds a text that MissingError can return.
struct Library {
  void* handle = nullptr;
  std::string error;  // why it was not loaded
};

// Loaded once, by the first thread that needs it.
const Library& TheLibrary() {
  // A local static is initialized once even when several threads arrive together: the others wait
  // for the first. A failure is kept just like a success, so dlopen is not tried again in this
  // process, and the error string stays in place for the pointers MissingError hands out.
  static const Library library = [] {
    Library l;
    const char* file = libraryFile.load();
    // RTLD_LOCAL keeps the library's symbols out of the global scope, so they are reached through
    // this handle with dlsym. The handle is not closed, because each forwarder keeps the function
    // address it found in a static of its own.
    l.handle = dlopen(file, RTLD_LAZY | RTLD_LOCAL);
    if (!l.handle) {
      // dlerror clears its message when read, so it is called once and the result copied into the
      // string at once. Should it return null, the text becomes, for example, "libSDL2-2.0.so.0:
      // cannot be loaded".
      const char* why = dlerror();
      l.error = why ? why : std::string(file) + ": cannot be loaded";
    }
    return l;
  }();
  return library;
}

// Kept apart from TheLibrary, so that asking whether SDL is loaded does not itself load it.
std::atomic<bool> loaded{false};

// Called once by each forwarder, on its first call. Null means that the library did not load or
// that it has no such function; the forwarder remembers the null too and returns its `otherwise`
// value from then on.
void* Resolve(const char* name) {
  const Library& library = TheLibrary();
  if (!library.handle) return nullptr;
  // Set before the lookup: a library that loaded but lacks this function still counts as loaded.
  loaded.store(true);
  return dlsym(library.handle, name);
}

// Stands in for SDL_GetError when that function itself could not be resolved. With a handle
// present, the only explanation left is that the library lacks it; without one, the saved reason
// for the failed load is returned. The caller must not free the text.
const char* MissingError() {
  const Library& library = TheLibrary();
  return library.handle ? "SDL_GetError is missing from the SDL library" : library.error.c_str();
}

}  // namespace

// Has an effect only before TheLibrary first runs; a later name is stored but not read. The file
// must not be null, since dlopen takes null to mean the running program itself.
void UseSdlLibraryFile(const char* file) { libraryFile.store(file); }

// Stays false until a Resolve call has found the library loaded, so a call made while dlopen is
// still at work on another thread also gets false.
bool SdlLibraryLoaded() { return loaded.load(); }

}  // namespace console

// Defines `name` with SDL's declaration; the library's function is looked
// up on the first call. `otherwise` is returned without it (nothing for a
// function that returns nothing).
#define NIMBO_SDL_FORWARD(type, name, parameters, arguments, otherwise)                      \
  type name parameters {                                                                     \
    static const auto real = reinterpret_cast<decltype(&name)>(console::Resolve(#name)); \
    if (!real) return otherwise;                                                             \
    return real arguments;                                                                   \
  }

// Start and end.
NIMBO_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
NIMBO_SDL_FORWARD(void, SDL_QuitSubSystem, (Uint32 flags), (flags), )
NIMBO_SDL_FORWARD(void, SDL_Quit, (void), (), )
NIMBO_SDL_FORWARD(const char*, SDL_GetError, (void), (), console::MissingError())
NIMBO_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value),
                  SDL_FALSE)
NIMBO_SDL_FORWARD(SDL_bool, SDL_SetHintWithPriority,
                  (const char* name, const char* value, SDL_HintPriority priority),
                  (name, value, priority), SDL_FALSE)
NIMBO_SDL_FORWARD(void, SDL_LogSetOutputFunction, (SDL_LogOutputFunction callback, void* userdata),
                  (callback, userdata), )
NIMBO_SDL_FORWARD(void, SDL_TLSCleanup, (void), (), )

// Audio.
NIMBO_SDL_FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice,
                  (const char* device, int iscapture, const SDL_AudioSpec* desired,
                   SDL_AudioSpec* obtained, int allowed_changes),
                  (device, iscapture, desired, obtained, allowed_changes), 0)
NIMBO_SDL_FORWARD(void, SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on),
                  (dev, pause_on), )
NIMBO_SDL_FORWARD(void, SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev), )
NIMBO_SDL_FORWARD(const char*, SDL_GetCurrentAudioDriver, (void), (), nullptr)

// The window.
NIMBO_SDL_FORWARD(int, SDL_GetDisplayUsableBounds, (int displayIndex, SDL_Rect* rect),
                  (displayIndex, rect), -1)
NIMBO_SDL_FORWARD(SDL_Window*, SDL_CreateWindow,
                  (const char* title, int x, int y, int w, int h, Uint32 flags),
                  (title, x, y, w, h, flags), nullptr)
NIMBO_SDL_FORWARD(void, SDL_DestroyWindow, (SDL_Window * window), (window), )
NIMBO_SDL_FORWARD(int, SDL_GetWindowBordersSize,
                  (SDL_Window * window, int* top, int* left, int* bottom, int* right),
                  (window, top, left, bottom, right), -1)
NIMBO_SDL_FORWARD(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h), )
NIMBO_SDL_FORWARD(void, SDL_SetWindowPosition, (SDL_Window * window, int x, int y),
                  (window, x, y), )
NIMBO_SDL_FORWARD(void, SDL_SetWindowMinimumSize, (SDL_Window * window, int min_w, int min_h),
                  (window, min_w, min_h), )
NIMBO_SDL_FORWARD(int, SDL_FlashWindow, (SDL_Window * window, SDL_FlashOperation operation),
                  (window, operation), -1)
NIMBO_SDL_FORWARD(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo* info),
                  (window, info), SDL_FALSE)
NIMBO_SDL_FORWARD(int, SDL_ShowSimpleMessageBox,
                  (Uint32 flags, const char* title, const char* message, SDL_Window* window),
                  (flags, title, message, window), -1)

// Drawing.
NIMBO_SDL_FORWARD(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),
                  (window, index, flags), nullptr)
NIMBO_SDL_FORWARD(void, SDL_DestroyRenderer, (SDL_Renderer * renderer), (renderer), )
NIMBO_SDL_FORWARD(SDL_Texture*, SDL_CreateTexture,
                  (SDL_Renderer * renderer, Uint32 format, int access, int w, int h),
                  (renderer, format, access, w, h), nullptr)
NIMBO_SDL_FORWARD(void, SDL_DestroyTexture, (SDL_Texture * texture), (texture), )
NIMBO_SDL_FORWARD(int, SDL_SetTextureScaleMode, (SDL_Texture * texture, SDL_ScaleMode scaleMode),
                  (texture, scaleMode), -1)
NIMBO_SDL_FORWARD(int, SDL_UpdateTexture,
                  (SDL_Texture * texture, const SDL_Rect* rect, const void* pixels, int pitch),
                  (texture, rect, pixels, pitch), -1)
NIMBO_SDL_FORWARD(int, SDL_GetRendererOutputSize, (SDL_Renderer * renderer, int* w, int* h),
                  (renderer, w, h), -1)
NIMBO_SDL_FORWARD(int, SDL_SetRenderDrawColor,
                  (SDL_Renderer * renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a),
                  (renderer, r, g, b, a), -1)
NIMBO_SDL_FORWARD(int, SDL_RenderClear, (SDL_Renderer * renderer), (renderer), -1)
NIMBO_SDL_FORWARD(int, SDL_RenderCopy,
                  (SDL_Renderer * renderer, SDL_Texture* texture, const SDL_Rect* srcrect,
                   const SDL_Rect* dstrect),
                  (renderer, texture, srcrect, dstrect), -1)
NIMBO_SDL_FORWARD(void, SDL_RenderPresent, (SDL_Renderer * renderer), (renderer), )

// Events and keys.
NIMBO_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
NIMBO_SDL_FORWARD(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout), 0)
NIMBO_SDL_FORWARD(Uint8, SDL_EventState, (Uint32 type, int state), (type, state), 0)
NIMBO_SDL_FORWARD(void, SDL_StartTextInput, (void), (), )
