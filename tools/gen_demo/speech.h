#pragma once
// Spoken words: espeak-ng's Polish voice, trimmed with sox, brought to a common loudness.
// Results are cached by text so that a rebuild only speaks what is new.
#include <map>
#include <string>
#include <vector>

namespace kalmira::demo {

struct SpeechOptions {
  std::string cacheDir;  // created when missing
  int jobs = 4;          // synthesis processes at a time
};

// Speaks every text (UTF-8) and returns the WAV image of each. False with a reason when
// a program fails or is missing; the cache then holds only complete results.
bool SpeakAll(const std::vector<std::string>& texts, const SpeechOptions& opt,
              std::map<std::string, std::string>& wavByText, std::string& error);

// The cache file stem of a text (a hash; the text itself goes into a .txt beside it).
std::string CacheKey(const std::string& text);

}  // namespace kalmira::demo
