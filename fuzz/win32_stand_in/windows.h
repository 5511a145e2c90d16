#pragma once
// Stand-in for the few Windows types and calls that the Windows build's sound device uses,
// so its own C++ around the system player builds and is fuzzed on Linux. The calls are
// defined by the fuzz target that includes this folder.
#include <cstdint>

using BOOL = int;
using UINT = unsigned int;
using DWORD = std::uint32_t;
using ULONGLONG = std::uint64_t;
using LPCSTR = const char*;
using HMODULE = void*;

extern "C" ULONGLONG GetTickCount64();
