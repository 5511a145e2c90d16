/*
 * Picks the store behind the common history interface by the start of its address, makes the
 * random ids by which a repeated training is recognised, and words the number of waiting
 * trainings.
 */
#ifdef _WIN32
#define _CRT_RAND_S  // rand_s: the system's random source, declared only when asked for first
#include <stdlib.h>
#endif
#include "host/history_store.h"

#ifndef _WIN32
#include <sys/random.h>
#endif

#include <cstdio>

#include "host/history.h"
#ifndef _WIN32
#include "host/history_spool.h"
#endif

namespace kalmira::host {

// rfind from position 0 tests only the start of the string. The match is case-sensitive, and
// whatever does not match is opened as a file name.
bool IsServerAddress(const std::string& where) {
  return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

std::unique_ptr<HistoryStore> OpenHistory(const std::string& where, HistoryStore::Mode mode) {
#ifndef _WIN32
  // A host storing into a server keeps what the server cannot take in its spool.
  if (IsServerAddress(where) && mode == HistoryStore::Mode::ReadWrite) return std::make_unique<SpooledHistory>(where);
  if (IsServerAddress(where)) return std::make_unique<PgHistory>(where, mode);
#endif
  return std::make_unique<History>(where, mode);
}

std::string NewTrainingUid() {
  unsigned char bytes[16] = {};
#ifdef _WIN32
  for (std::size_t i = 0; i < sizeof bytes; i += 4) {
    unsigned int v = 0;
    rand_s(&v);
    for (std::size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(v >> (8 * k));
  }
#else
  for (std::size_t got = 0; got < sizeof bytes;) {
    // A call may deliver fewer bytes than asked or be interrupted, so the loop goes on from `got`
    // until all 16 are filled.
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n > 0) got += static_cast<std::size_t>(n);
  }
#endif
  char hex[33];
  // Each call writes two digits and a terminator that the next one overwrites; the last terminator
  // lands in hex[32], hence 33 characters.
  for (std::size_t i = 0; i < sizeof bytes; ++i) std::snprintf(hex + 2 * i, 3, "%02x", bytes[i]);
  return std::string(hex, 32);
}

std::string WaitingText(int n) {
  if (n <= 0) return {};
  // The last two digits decide the exceptions: 22 gives "treningi", but 12 and 112 give
  // "treningów". Only 1 itself is singular, so 21 also takes "treningów".
  const int tens = n % 100, ones = n % 10;
  if (n == 1) return "1 trening czeka na wysłanie";
  if (ones >= 2 && ones <= 4 && !(tens >= 12 && tens <= 14)) return std::to_string(n) + " treningi czekają na wysłanie";
  return std::to_string(n) + " treningów czeka na wysłanie";
}

}  // namespace kalmira::host
