/* The contract between a host therapy program and the Kalmira exercise module.
 * Plain C: a host needs nothing else to load the module, look up its entry points
 * and read the results of a training. All texts are Windows-1250. */
#ifndef KALMIRA_HOST_ABI_H
#define KALMIRA_HOST_ABI_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32) && !defined(_WIN64)
#define KALMIRA_CDECL __cdecl
#else
#define KALMIRA_CDECL
#endif

#ifdef __cplusplus
#define KALMIRA_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
extern "C" {
#else
#define KALMIRA_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

/* Identity of the module: three NUL-terminated texts, zero-filled to the end. */
typedef struct SCRIPT_INIT {
  char ScriptName[50];
  char ScriptTitle[80];
  char ScriptId[30];
} SCRIPT_INIT;

/* Results of one training. Little-endian; doubles lie on 8-byte boundaries on every
 * target (the padding fields are explicit so that a 32-bit compiler that aligns
 * doubles to 4 bytes gets the same layout). Script and Props point at texts the
 * module owns; they are valid only while the callback runs (null: empty text). */
typedef struct TRN_RESULTS {
  double StartDateTime;     /* days since 1899-12-30, time of day as the fraction */
  double WorkTime;          /* days, pauses included */
  double PauseTime;         /* days */
  int32_t HostValue1;
  int32_t HostValue2;
  int32_t LevelStart;       /* 1-based; 100 when no level block was recorded */
  int32_t LevelStop;        /* 1-based */
  int32_t Correct;
  int32_t Incorrect;
  int32_t Total;
  int32_t TimeExp;
  int32_t Pauses;
  int32_t SoundPresentations;
  int32_t Corrections;
  float Score;              /* -100 .. 100 */
  float MinReaction;        /* whole seconds */
  float MaxReaction;        /* whole seconds */
  float AvgReaction;        /* seconds */
  const char* Script;
  const char* Props;
  int32_t Reserved1;        /* zero */
  double Percent;           /* 99 when enough tasks were done, else 0 */
  uint8_t UsrBreak;         /* 1 when the user ended the training */
  uint8_t Reserved2[7];     /* zero */
} TRN_RESULTS;

/* The results callback: receives the training record by reference. */
typedef void(KALMIRA_CDECL* TRN_RESULTS_CALLBACK)(TRN_RESULTS* results);

/* Exported names of the eight entry points, exactly as a host looks them up. */
#define KALMIRA_NAME_INITIALIZE_SCRIPT_FORMS "@InitializeScriptForms$qp18Forms@TApplicationp13Forms@TScreen"
#define KALMIRA_NAME_SHOW_EXER_FORM "@ShowExerForm$qll"
#define KALMIRA_NAME_GET_EXER_FORM_ADDRESS "@GetExerFormAddress$qv"
#define KALMIRA_NAME_GET_PROP_FORM_ADDRESS "@GetPropFormAddress$qv"
#define KALMIRA_NAME_GET_PANEL_ADDRESS "@GetPanelAddress$qv"
#define KALMIRA_NAME_FINALIZE_SCRIPT_FORMS "@FinalizeScriptForms$qv"
#define KALMIRA_NAME_GET_SCRIPT_INFO "@GetScriptInfo$qp11SCRIPT_INIT"
#define KALMIRA_NAME_SET_CALLBACK_FUNCTION "@SetCallbackFunction$qpqr11TRN_RESULTS$v"

/* Signatures of the entry points, for a host's dlsym/GetProcAddress results. */
typedef int(KALMIRA_CDECL* KALMIRA_INITIALIZE_SCRIPT_FORMS_FN)(void* application, void* screen);
typedef int(KALMIRA_CDECL* KALMIRA_SHOW_EXER_FORM_FN)(int32_t value1, int32_t value2);
typedef void*(KALMIRA_CDECL* KALMIRA_GET_ADDRESS_FN)(void);
typedef void(KALMIRA_CDECL* KALMIRA_FINALIZE_SCRIPT_FORMS_FN)(void);
typedef void(KALMIRA_CDECL* KALMIRA_GET_SCRIPT_INFO_FN)(SCRIPT_INIT* info);
typedef int(KALMIRA_CDECL* KALMIRA_SET_CALLBACK_FUNCTION_FN)(TRN_RESULTS_CALLBACK callback);

KALMIRA_STATIC_ASSERT(sizeof(SCRIPT_INIT) == 160, "SCRIPT_INIT is 160 bytes");
KALMIRA_STATIC_ASSERT(offsetof(SCRIPT_INIT, ScriptTitle) == 50, "ScriptTitle at 50");
KALMIRA_STATIC_ASSERT(offsetof(SCRIPT_INIT, ScriptId) == 130, "ScriptId at 130");

KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, WorkTime) == 8, "WorkTime at 8");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, PauseTime) == 16, "PauseTime at 16");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, HostValue1) == 24, "HostValue1 at 24");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, HostValue2) == 28, "HostValue2 at 28");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, LevelStart) == 32, "LevelStart at 32");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, LevelStop) == 36, "LevelStop at 36");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, Correct) == 40, "Correct at 40");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, Incorrect) == 44, "Incorrect at 44");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, Total) == 48, "Total at 48");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, TimeExp) == 52, "TimeExp at 52");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, Pauses) == 56, "Pauses at 56");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, SoundPresentations) == 60, "SoundPresentations at 60");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, Corrections) == 64, "Corrections at 64");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, Score) == 68, "Score at 68");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, MinReaction) == 72, "MinReaction at 72");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, MaxReaction) == 76, "MaxReaction at 76");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, AvgReaction) == 80, "AvgReaction at 80");

#if UINTPTR_MAX == 0xFFFFFFFFu
/* 32-bit targets: the layout the host was built for. */
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, Script) == 84, "Script at 84");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, Props) == 88, "Props at 88");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, Reserved1) == 92, "padding at 92");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, Percent) == 96, "Percent at 96");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, UsrBreak) == 104, "UsrBreak at 104");
KALMIRA_STATIC_ASSERT(sizeof(TRN_RESULTS) == 112, "TRN_RESULTS is 112 bytes");
#elif UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
/* 64-bit targets: the two text handles are 8-byte pointers on 8-byte boundaries. */
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, Script) == 88, "Script at 88");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, Props) == 96, "Props at 96");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, Reserved1) == 104, "padding at 104");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, Percent) == 112, "Percent at 112");
KALMIRA_STATIC_ASSERT(offsetof(TRN_RESULTS, UsrBreak) == 120, "UsrBreak at 120");
KALMIRA_STATIC_ASSERT(sizeof(TRN_RESULTS) == 128, "TRN_RESULTS is 128 bytes");
#else
#error "TRN_RESULTS: unsupported pointer size"
#endif

#ifdef __cplusplus
}
#endif

#endif /* KALMIRA_HOST_ABI_H */
