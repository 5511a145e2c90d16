#pragma once
// The item draw's pseudo-random numbers, 0 .. 32767. Our own linear congruential
// generator, so that a seeded run draws the same items on every machine.
#include <cstdint>

namespace kalmira {

class CRandom {
 public:
  static constexpr int kMax = 32767;

  explicit CRandom(std::uint32_t seed = 1) : state_(seed) {}
  void Seed(std::uint32_t seed) { state_ = seed; }
  // Seeds with the current time in whole seconds from the application clock.
  void SeedFromClock();
  // The next number, 0 .. kMax.
  int Next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }

 private:
  std::uint32_t state_;
};

}  // namespace kalmira
