#pragma once
// A WAV image made safe for a system reader that takes its chunk sizes at their word.
// SDL's loader allocates what the "data" chunk claims; the multimedia I/O reads a chunk
// size with the top bit set as a step backwards and walks in a circle.
#include <cstddef>
#include <vector>

namespace kalmira::wav {

struct BoundedImage {
  const unsigned char* data = nullptr;  // the caller's bytes, or copy's
  std::size_t size = 0;
  std::vector<unsigned char> copy;
  // The first "fmt " chunk's body before "data" (inside `data`), or null.
  const unsigned char* format = nullptr;
  std::size_t formatSize = 0;
  // The "data" chunk's body (inside `data`), cut to the bytes there.
  const unsigned char* samples = nullptr;
  std::size_t samplesSize = 0;
};

// The chunks of the image are walked within its bytes (and the end its RIFF header gives,
// when that is smaller). When they all lie inside, `out` is the image itself; otherwise a
// copy whose RIFF size is the bytes there, whose "data" chunk is cut to the bytes there,
// and which ends before any chunk after "data" that runs past the end. False when no
// "data" chunk can be reached: not RIFF/WAVE, or a chunk before it runs past the end.
bool BoundImage(const void* data, std::size_t size, BoundedImage& out);

}  // namespace kalmira::wav
