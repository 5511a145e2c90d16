/*
 * Produces a loudness-adjusted WAV image for each text by running espeak-ng and then sox as child
 * processes, several at a time. SpeakAll first serves texts from the cache directory and queues
 * the rest as Jobs; each Job passes through two stages, and its raw file from the first is the
 * input of the second. A single thread starts processes and waits for whichever ends first, using
 * the process id to find the Job again. Finished sounds go both into the cache and into the
 * caller's map.
 */
#include "speech.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "wav.h"

// POSIX leaves it to the program to declare this variable; it hands the children our environment.
extern char** environ;

namespace kalmira::demo {
namespace fs = std::filesystem;
namespace {

// Bump when the processing below changes, so cached sounds are made again.
constexpr const char* kRecipe = "espeak-ng pl | sox trim 0.1% pad 0.04 | rms 0.16 peak -1dB | v1";

// Returns false only when the file cannot be opened; an empty file counts as read and gives an
// empty string.
bool ReadAll(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

bool WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Starts a program with an argument vector: the text never passes through a shell.
pid_t Spawn(const std::vector<std::string>& args, std::string& error) {
  std::vector<char*> argv;
  // The pointers borrow the strings in args, which must stay unchanged until the spawn call
  // returns. The cast is needed for the parameter type; posix_spawnp does not modify the strings.
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // Keep the build log readable: the programs' chatter goes nowhere.
  posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // Standard error is not redirected, so the programs' error messages still appear.
  posix_spawn_file_actions_addopen(&fa, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  // Searches PATH and returns the error number instead of setting errno. Some systems report a
  // missing program as exit status 127 of the child, which SpeakAll treats as a failed run.
  const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) {
    error = std::string("cannot start ") + args[0] + ": " + std::strerror(rc);
    return -1;
  }
  return pid;
}

struct Job {
  std::string text;
  fs::path raw, trimmed, final;
  int stage = 0;  // 0 espeak-ng running, 1 sox running
};

}  // namespace

// Hashes the recipe, a newline and the text, so a changed recipe gives new file names and old
// sounds are no longer found. Bytes are taken as unsigned, which keeps the key of Polish text
// independent of the platform's char type. The buffer holds 16 hex digits and the terminating
// null.
std::string CacheKey(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : std::string(kRecipe) + '\n' + text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

bool SpeakAll(const std::vector<std::string>& texts, const SpeechOptions& opt,
              std::map<std::string, std::string>& wavByText, std::string& error) {
  std::error_code ec;
  fs::create_directories(opt.cacheDir, ec);
  if (ec) {
    error = "cannot create " + opt.cacheDir + ": " + ec.message();
    return false;
  }
  std::deque<Job> pending;
  for (const auto& t : texts) {
    // Texts already in the map are skipped, whether the caller supplied them or an earlier round
    // reserved them. After a failure reserved entries can remain empty, so the map is complete
    // only when the result is true.
    if (wavByText.count(t)) continue;
    const fs::path final = fs::path(opt.cacheDir) / (CacheKey(t) + ".wav");
    std::string bytes;
    if (ReadAll(final, bytes)) {
      wavByText[t] = bytes;
      continue;
    }
    wavByText[t];  // reserve, so a repeated text is spoken once
    const fs::path base = fs::path(opt.cacheDir) / (CacheKey(t) + ".tmp");
    pending.push_back({t, base.string() + ".raw.wav", base.string() + ".trim.wav", final, 0});
  }
  std::map<pid_t, Job> running;
  // The silence effect cuts at the start of the sound, so the sound is reversed, cut again and
  // reversed back to trim its end.
  auto startStage = [&](Job& j) -> pid_t {
    if (j.stage == 0)
      return Spawn({"espeak-ng", "-v", "pl", "-w", j.raw.string(), "--", j.text}, error);
    // Trim silence at both ends at a very low threshold (-60 dB) and pad it back a
    // little, so soft onsets and word-final consonants stay whole.
    return Spawn({"sox", j.raw.string(), "-b", "16", j.trimmed.string(), "channels", "1", "silence", "1", "0.005",
                  "0.1%", "reverse", "silence", "1", "0.005", "0.1%", "reverse", "pad", "0.04", "0.04"},
                 error);
  };
  bool ok = true;
  // With zero jobs the loop would start nothing and return success without speaking.
  const int jobs = std::max(1, opt.jobs);
  while (ok && (!pending.empty() || !running.empty())) {
    while (ok && !pending.empty() && static_cast<int>(running.size()) < jobs) {
      Job j = std::move(pending.front());
      pending.pop_front();
      const pid_t pid = startStage(j);
      if (pid < 0) {
        ok = false;
        break;
      }
      running.emplace(pid, std::move(j));
    }
    // Happens when the very first start fails; waiting without children would replace that error
    // with one from waitpid.
    if (running.empty()) break;
    int status = 0;
    // Collects any child of this process, not just those started here, so other code must not be
    // waiting for its own children meanwhile. Unknown ids are ignored below.
    const pid_t pid = waitpid(-1, &status, 0);
    if (pid < 0) {
      if (errno == EINTR) continue;
      error = std::string("waitpid: ") + std::strerror(errno);
      ok = false;
      break;
    }
    auto it = running.find(pid);
    if (it == running.end()) continue;
    Job j = std::move(it->second);
    running.erase(it);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      error = std::string(j.stage == 0 ? "espeak-ng" : "sox") + " failed on \"" + j.text + "\"";
      ok = false;
      break;
    }
    // The second stage takes the slot just freed, so the number of running processes stays within
    // the limit.
    if (j.stage == 0) {
      j.stage = 1;
      const pid_t next = startStage(j);
      if (next < 0) {
        ok = false;
        break;
      }
      running.emplace(next, std::move(j));
      continue;
    }
    std::string bytes;
    Pcm pcm;
    std::string why;
    if (!ReadAll(j.trimmed, bytes) || !ParseWav(bytes, pcm, why) || pcm.samples.empty()) {
      error = "no usable speech for \"" + j.text + "\"" + (why.empty() ? "" : ": " + why);
      ok = false;
      break;
    }
    NormaliseLoudness(pcm);
    const std::string image = WavImage(pcm);
    // Write under a temporary name first: an interrupted build leaves no half file.
    const fs::path part = j.final.string() + ".part";
    // This rename returns nothing, so the comma expression makes its error code the condition.
    // Both names are in one directory, which lets the rename replace the target in a single step.
    if (!WriteAll(part, image) || (fs::rename(part, j.final, ec), ec)) {
      error = "cannot write " + j.final.string();
      ok = false;
      break;
    }
    // The text file is a convenience for readers of the cache; failing to write it does not fail
    // the job.
    WriteAll(fs::path(j.final).replace_extension(".txt"), j.text + "\n");
    fs::remove(j.raw, ec);
    fs::remove(j.trimmed, ec);
    wavByText[j.text] = image;
  }
  // On failure let the others finish before returning; nothing is left running.
  for (auto& [pid, j] : running) {
    int status = 0;
    waitpid(pid, &status, 0);
  }
  return ok;
}

}  // namespace kalmira::demo
