#pragma once
// Stand-in for the system player's declarations (see windows.h here).
#include "windows.h"

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_MEMORY 0x0004

extern "C" BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
extern "C" BOOL sndPlaySoundA(LPCSTR file, UINT flags);
