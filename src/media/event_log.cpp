#include "media/event_log.h"

#include "platform/exe_folder.h"
#include "platform/files.h"

namespace kalmira {

namespace {

// Removes every occurrence of `what` regardless of case, in one left-to-right pass.
std::string RemoveIgnoringCase(const AnsiString& s, const AnsiString& what) {
  if (what.empty()) return s.bytes();  // an empty key would never advance
  const std::string lowS = s.LowerCase().bytes();
  const std::string lowW = what.LowerCase().bytes();
  std::string out;
  std::size_t p = 0;
  for (std::size_t hit; (hit = lowS.find(lowW, p)) != std::string::npos; p = hit + lowW.size())
    out.append(s.bytes(), p, hit - p);
  out.append(s.bytes(), p);
  return out;
}

}  // namespace

AnsiString LogRootFolder() { return ExeFolder() + "\\Log"; }

AnsiString LogFolder(const AnsiString& logName) { return LogRootFolder() + "\\" + logName; }

AnsiString DailyLogPath(const AnsiString& logName, TDateTime day) {
  // The date is part of a file name: keep separators of a regional format out of it.
  std::string date = FormatShortDate(day).bytes();
  for (char& c : date)
    if (c == '\\' || c == '/') c = '-';
  return LogFolder(logName) + "\\" + AnsiString(date) + ".log";
}

void CreateLogFolders(const AnsiString& logName) {
  AnsiString root = LogRootFolder();
  if (!DirectoryExists(root)) CreateDir(root);
  AnsiString folder = LogFolder(logName);
  if (!DirectoryExists(folder)) CreateDir(folder);
}

void RemoveOldLogs(const AnsiString& logName) {
  TDateTime today = Date();
  for (const FoundFile& f : FindFiles(LogFolder(logName) + "\\*.log")) {
    if (today - f.lastWrite > 92.0) DeleteFile(f.path);
  }
}

void WriteLog(const AnsiString& logName, const AnsiString& message) {
  AnsiString text = ReplaceAll(message, "; ", ";");
  text = AnsiString(RemoveIgnoringCase(text, logName.substr(4)));
  // One reading of the clock for both the file and the line, so a line written at
  // midnight cannot land in the wrong day's file.
  TDateTime now = Now();
  AnsiString folder = LogFolder(logName);
  if (!DirectoryExists(folder)) return;
  std::string line = FormatLongTime(now).bytes() + " > " + text.bytes() + "\n";
  // Text-mode file: every line end goes to disk as CR LF.
  AppendToFile(DailyLogPath(logName, now), ReplaceAll(line, "\n", "\r\n"));
}

}  // namespace kalmira
