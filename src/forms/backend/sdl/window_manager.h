#pragma once
struct SDL_Window;

namespace kalmira {

// False when the platform's windows have nobody to manage them (X without a window
// manager): `w` is asked on its own connection.
bool WindowManagerRuns(SDL_Window* w);

// While on, an event sent to an X window that is already gone is no error (calls nest;
// on before SDL's video starts, off after it has quit).
void TolerateGoneWindows(bool on);
// Sets it again where another part put back an earlier handler meanwhile.
void KeepToleratingGoneWindows();

}  // namespace kalmira
