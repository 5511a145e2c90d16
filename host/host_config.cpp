/*
 * Finds the host's settings file and reads it line by line, skipping a line it cannot use and
 * keeping one sentence about it while the rest still counts.
 */
#include "host/host_config.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/history_store.h"
#ifndef _WIN32
#include "host/history_pg.h"
#endif

namespace kalmira::host {

namespace {
// Also removes the "\r" that getline leaves from a file with Windows line ends.
std::string Trim(const std::string& s) {
  const char* blank = " \t\r\n";
  std::size_t a = s.find_first_not_of(blank);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(blank) - a + 1);
}
}  // namespace

std::string HostConfigPath() {
  namespace fs = std::filesystem;
  fs::path base;
  // A relative XDG_CONFIG_HOME is ignored, as the XDG specification asks. With no HOME either, the
  // path is "", which ReadHostConfig takes as no file.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home) base = fs::path(home) / ".config";
  else return {};
  return (base / "kalmira" / "host.conf").string();
}

HostConfig ReadHostConfig(const std::string& path) {
  HostConfig c;
  if (path.empty()) return c;
  std::ifstream in(path);
  if (!in) return c;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    line = Trim(line);
    if (line.empty() || line[0] == '#') continue;
    // Only the first "=" splits the line, so those in a URI's parameters stay in the value.
    const std::size_t eq = line.find('=');
    const std::string key = eq == std::string::npos ? line : Trim(line.substr(0, eq));
    if (eq == std::string::npos || key != "history") {
      // The first unknown setting is the one reported; a refused address below replaces that
      // message.
      if (c.problem.empty())
        c.problem = path + ", wiersz " + std::to_string(number) + ": nieznane ustawienie \"" + key + "\" pominięto.";
      continue;
    }
    std::string value = Trim(line.substr(eq + 1));
#ifndef _WIN32
    if (IsServerAddress(value)) {
      if (std::string why = AddressProblem(value); !why.empty()) {
        c.problem = path + ", wiersz " + std::to_string(number) + ": " + why + ".";
        // A usable address from an earlier line is dropped too, rather than used in place of the
        // refused one. A later good line still counts, as the last one wins.
        c.history.clear();
        continue;
      }
    }
#endif
    c.history = value;
  }
  return c;
}

}  // namespace kalmira::host
