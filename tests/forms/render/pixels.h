// Pixel values the render tests share.
#ifndef KALMIRA_TESTS_FORMS_RENDER_PIXELS_H
#define KALMIRA_TESTS_FORMS_RENDER_PIXELS_H

#include <cstdint>

namespace kalmira::render::pixels {

inline constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

}  // namespace kalmira::render::pixels

#endif
