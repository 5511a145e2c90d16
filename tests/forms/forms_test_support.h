#pragma once
// Shared bits of the window library's tests: a driver whose failures fail the test, and
// WAV images built in code.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "driver/test_driver.h"

namespace kalmira::testing_support {

class DriverTest : public ::testing::Test {
 protected:
  DriverTest() {
    d.OnFailure = [](const std::string& m) { ADD_FAILURE() << m; };
  }
  void TearDown() override { EXPECT_TRUE(d.NoFormsLeft()); }
  TestDriver d;
};

// A mono 16-bit PCM WAV image of the given length (silence).
inline std::vector<std::uint8_t> MakeWav(int ms, int rate = 8000) {
  const std::uint32_t frames = static_cast<std::uint32_t>(static_cast<long long>(rate) * ms / 1000);
  const std::uint32_t data = frames * 2;
  std::vector<std::uint8_t> w;
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
  auto u16 = [&](std::uint16_t v) { w.push_back(static_cast<std::uint8_t>(v)); w.push_back(static_cast<std::uint8_t>(v >> 8)); };
  auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
  tag("RIFF"); u32(36 + data); tag("WAVE");
  tag("fmt "); u32(16); u16(1); u16(1); u32(static_cast<std::uint32_t>(rate)); u32(static_cast<std::uint32_t>(rate) * 2); u16(2); u16(16);
  tag("data"); u32(data);
  w.resize(w.size() + data, 0);
  return w;
}

}  // namespace kalmira::testing_support
