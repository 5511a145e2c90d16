/*
 * Offers an SDL backend when it reports itself usable, otherwise null and its problem text.
 */
#include "forms/backend/sdl/sdl_backend.h"
#include "module/own_backend.h"

namespace kalmira {

std::unique_ptr<Backend> MakeOwnBackend(std::string& why) {
  auto sdl = std::make_unique<SdlBackend>();
  if (sdl->Ok()) return sdl;
  why = sdl->Problem();
  return nullptr;
}

void ReadPlatformSettings() {}

}  // namespace kalmira
