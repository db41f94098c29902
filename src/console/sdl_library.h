// SDL2 loaded on demand. The program does not link libSDL2: each SDL
// function it calls is defined in sdl_library.cpp with SDL's own declaration
// and forwards to the function of the library, which is loaded (dlopen of
// libSDL2-2.0.so.0) when the first SDL function is called: when the window
// opens or the first tone opens the audio device. A course in the terminal
// that plays no tone never loads SDL and the fifty libraries it brings.
//
// Without the library every SDL function fails as SDL's own do when they
// cannot work: SDL_InitSubSystem returns -1 and SDL_GetError says why the
// library was not loaded (the window reports it and does not open; the
// speaker stays silent). A function that the installed SDL lacks fails the
// same way.
#pragma once

namespace console {

// The file name the library is loaded from, "libSDL2-2.0.so.0".
extern const char* const kSdlLibraryFile;

// Chooses another file for the library; only before the first SDL call
// (tests, to run without the library).
void UseSdlLibraryFile(const char* file);

// Whether the library has been loaded (false before the first SDL call and
// when it could not be loaded).
bool SdlLibraryLoaded();

}  // namespace console
