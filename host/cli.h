#pragma once
// The command line of kalmira-host.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kalmira::host {

// The program's exit statuses, as --help lists them.
enum ExitCode : int {
  kExitOk = 0,
  kExitNoHistoryFile = 1,   // history/progress: the history file does not exist
  kExitFailed = 2,          // the history, the module or an output file cannot be used
  kExitNoDisplay = 3,       // the window needs a display and there is none
  kExitNoResults = 4,       // a simulated training ended without results
  kExitStalled = 5,         // a simulated training stalled
  kExitNotStored = 6,       // a training ran but could not be stored
  kExitNotFound = 7,        // no such patient, or no deleted training of that number
  kExitUsage = 64,          // the command line is wrong
};

enum class Command { Window, Simulate, History, Progress, Report, Help };

struct Options {
  Command command = Command::Window;
  std::string modulePath;   // "" : beside the program
  std::string historyPath;  // "" : the default under the user's data folder
  std::string patient;      // UTF-8
  bool csv = false;
  std::string pngPath;
  std::string pdfPath;   // report --pdf
  std::string xlsxPath;  // history --xlsx
  std::string copyTo;    // history --copy-to: a server's connection URI
  std::string fromDate, toDate;  // report --from / --to, YYYY-MM-DD as given
  int pngWidth = 800, pngHeight = 450;
  double shareRight = 0.8;  // the simulated patient's chance of a right answer
  std::optional<unsigned> seed;
  std::string snapshotsDir;
  bool trace = false;       // report screen events on stdout
  bool includeSimulated = false;  // history and plots: simulated trainings too
  std::int64_t undeleteId = 0;    // history --undelete ID
  bool listDeleted = false;       // history --deleted
};

// Parses argv[1..]; on a mistake returns nullopt and sets `error` to one sentence.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();
// argv[1..] as UTF-8 texts.
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace kalmira::host
