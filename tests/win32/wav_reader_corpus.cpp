// The Windows build's WAV reader (the multimedia I/O) on every file of the folders and
// files named, as the fuzzer's corpus holds them: each must end in a sound that plays or
// a refusal, within a few seconds. Exit 1 names the files that did not.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/wav_reader.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr auto kPerFile = std::chrono::seconds(10);

std::atomic<long long> g_startedMs{-1};  // when the file being read was started; -1: none
std::string g_current;

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
}

// What a sound read from `size` bytes must be (24-bit samples are widened to 32).
bool Plays(const kalmira::PcmSound& s, std::size_t size) {
  return s.frequency > 0 && s.channels > 0 && s.bytesPerFrame > 0 && s.format != 0 &&
         s.samples.size() % static_cast<std::size_t>(s.bytesPerFrame) == 0 && s.samples.size() <= size / 3 * 4 + 4;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) {
    std::error_code ec;
    if (fs::is_directory(argv[i], ec)) {
      for (const auto& e : fs::directory_iterator(argv[i], ec))
        if (e.is_regular_file()) files.push_back(e.path());
    } else {
      files.emplace_back(argv[i]);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "no files to read\n");
    return 2;
  }
  // A reader that never returns is reported by name, not left to an outer timeout.
  std::thread([] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const long long started = g_startedMs.load();
      if (started >= 0 && NowMs() - started > std::chrono::milliseconds(kPerFile).count()) {
        std::fprintf(stderr, "no answer within %lld s: %s\n", static_cast<long long>(kPerFile.count()),
                     g_current.c_str());
        std::fflush(stderr);
        std::_Exit(1);
      }
    }
  }).detach();
  int bad = 0, sounds = 0;
  for (const fs::path& f : files) {
    std::ifstream in(f, std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
    g_current = f.string();
    g_startedMs = NowMs();
    const auto pcm = kalmira::ReadWavImage(bytes.data(), bytes.size());
    g_startedMs = -1;
    if (!pcm) continue;
    ++sounds;
    if (!Plays(*pcm, bytes.size())) {
      std::fprintf(stderr, "sound that cannot play: %s\n", g_current.c_str());
      ++bad;
    }
  }
  std::printf("%zu files: %d sounds, %zu refused, %d bad\n", files.size(), sounds, files.size() - sounds, bad);
  return bad ? 1 : 0;
}
