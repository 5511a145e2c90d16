#pragma once
struct SDL_Window;

namespace kalmira {

// False when the platform's windows have nobody to manage them (X without a window
// manager): `w` is asked on its own connection.
bool WindowManagerRuns(SDL_Window* w);

// While on, an event sent to an X window that is already gone is no error (calls nest;
// once SDL's video has started).
void TolerateGoneWindows(bool on);
// Sets it again where another part put back an earlier handler meanwhile.
void KeepToleratingGoneWindows();

}  // namespace kalmira
