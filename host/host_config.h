#pragma once
// $XDG_CONFIG_HOME/kalmira/host.conf (else ~/.config/kalmira/host.conf): "key = value" lines,
// "#" starts a comment. Today it names the history ("history = postgresql://…" or a file).
#include <string>

namespace kalmira::host {

struct HostConfig {
  std::string history;  // "" when the file names none
  std::string problem;  // one sentence about a line that could not be used ("" when none)
};

std::string HostConfigPath();
// A missing file is no problem; a password in a server address is refused (it belongs in
// ~/.pgpass), so the file never holds one that the host would use.
HostConfig ReadHostConfig(const std::string& path = HostConfigPath());

}  // namespace kalmira::host
