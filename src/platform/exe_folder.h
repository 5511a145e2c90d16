#pragma once
// The folder of the running process's executable: the host program, not the module
// library. The data file and the log live there.
#include <string>

#include "text/ansi_string.h"

namespace kalmira {

// The folder as a module path (Windows-1250, no trailing separator). Read from
// /proc/self/exe unless a test has pointed it elsewhere.
AnsiString ExeFolder();

// Tests point the folder at a temporary one (a native UTF-8 path); an empty text
// puts /proc/self/exe back.
void SetExeFolderOverride(const std::string& nativeFolder);

}  // namespace kalmira
