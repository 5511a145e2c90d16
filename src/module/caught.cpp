#include "module/caught.h"

#include <cstdio>
#include <exception>
#include <string>

#include "content/scenario.h"
#include "media/event_log.h"
#include "platform/files.h"
#include "text/ansi_string.h"

namespace kalmira {

namespace {
// The message of a std::exception; false for anything else.
bool CaughtText(std::string& what) {
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
    return true;
  } catch (...) {
    return false;
  }
}
}  // namespace

void LogCaught(const char* where) noexcept {
  try {
    std::string what;
    const bool known = CaughtText(what);
    if (DirectoryExists(LogFolder(CThisScenario::kLogName))) {
      // The message's bytes as they came: the module's own texts are Windows-1250 already.
      WriteLog(CThisScenario::kLogName, "Przechwycono wyjątek w "_cp + AnsiString(where) + ": "_cp +
                                            (known ? AnsiString(what) : "wyjątek nieznanego rodzaju"_cp));
    } else {
      std::fprintf(stderr, "Kalmira: exception caught in %s: %s\n", where,
                   known ? what.c_str() : "(not a std::exception)");
    }
  } catch (...) {
    std::fprintf(stderr, "Kalmira: exception caught in %s; it could not be logged\n", where);
  }
}

}  // namespace kalmira
