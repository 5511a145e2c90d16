#pragma once
struct SDL_Window;

namespace kalmira {

// False when the platform's windows have nobody to manage them (X without a window
// manager): `w` is asked on its own connection.
bool WindowManagerRuns(SDL_Window* w);

}  // namespace kalmira
