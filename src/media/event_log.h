#pragma once
// The module's daily diary: X + "\Log\" + N + "\" + short date + ".log", X being the
// executable's folder. Lines are "time > message" with CR LF, in Windows-1250.
// Nothing here reports a failure: the caller always goes on.
#include "text/ansi_string.h"
#include "text/datetime.h"

namespace kalmira {

// Makes X\Log, then X\Log\N, each only when missing (one level each).
void CreateLogFolders(const AnsiString& logName);
// Deletes N's daily files last written more than 92 days before today's midnight.
void RemoveOldLogs(const AnsiString& logName);
// Appends one line to today's file when N's folder exists; never creates folders.
void WriteLog(const AnsiString& logName, const AnsiString& message);

// Paths the functions above use (module style).
AnsiString LogRootFolder();
AnsiString LogFolder(const AnsiString& logName);
AnsiString DailyLogPath(const AnsiString& logName, TDateTime day);

}  // namespace kalmira
