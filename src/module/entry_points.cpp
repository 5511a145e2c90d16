// The eight functions a host calls. Their exported names carry '@' and '$', which the
// linker would read as symbol versions, so each is defined here under a placeholder of
// the same length ('@' and '$' as '_'); the post-link step (tools/elf_exports) writes
// the real names into the library. exports.map lists the placeholders and hides the rest.
#include <cstring>

#include "forms/application.h"
#include "forms/form.h"
#include "kalmira/host_abi.h"
#include "module/caught.h"
#include "module/module_state.h"
#include "module/script_info.h"

using kalmira::LogCaught;
using kalmira::Module;
using kalmira::TApplication;
using kalmira::TScreen;

#ifdef _WIN32
// The DLL exports them by name from exports.def, under the exact names; nothing else.
#define KALMIRA_ENTRY(placeholder)
#else
#define KALMIRA_ENTRY(placeholder) __asm__(placeholder) __attribute__((visibility("default"), used))
#endif

extern "C" {

int KalmiraInitializeScriptForms(TApplication* application, TScreen* screen)
    KALMIRA_ENTRY("_InitializeScriptForms_qp18Forms_TApplicationp13Forms_TScreen");
int KalmiraShowExerForm(int value1, int value2) KALMIRA_ENTRY("_ShowExerForm_qll");
void* KalmiraGetExerFormAddress() KALMIRA_ENTRY("_GetExerFormAddress_qv");
void* KalmiraGetPropFormAddress() KALMIRA_ENTRY("_GetPropFormAddress_qv");
void* KalmiraGetPanelAddress() KALMIRA_ENTRY("_GetPanelAddress_qv");
void KalmiraFinalizeScriptForms() KALMIRA_ENTRY("_FinalizeScriptForms_qv");
void KalmiraGetScriptInfo(SCRIPT_INIT* info) KALMIRA_ENTRY("_GetScriptInfo_qp11SCRIPT_INIT");
int KalmiraSetCallbackFunction(TRN_RESULTS_CALLBACK callback)
    KALMIRA_ENTRY("_SetCallbackFunction_qpqr11TRN_RESULTS_v");

// Each operation of the module state catches what it raises itself; the guards here are
// the last line, so that nothing ever unwinds into the host.
int KalmiraInitializeScriptForms(TApplication* application, TScreen* screen) {
  try {
    return Module().Initialize(application, screen);
  } catch (...) {
    LogCaught("InitializeScriptForms");
    return -1;
  }
}

int KalmiraShowExerForm(int value1, int value2) {
  try {
    return Module().ShowExerForm(value1, value2);
  } catch (...) {
    LogCaught("ShowExerForm");
    return -1;
  }
}

void* KalmiraGetExerFormAddress() { return Module().ExerForm(); }
void* KalmiraGetPropFormAddress() { return Module().PropForm(); }
void* KalmiraGetPanelAddress() { return Module().Panel(); }

void KalmiraFinalizeScriptForms() {
  try {
    Module().Finalize();
  } catch (...) {
    LogCaught("FinalizeScriptForms");
  }
}

void KalmiraGetScriptInfo(SCRIPT_INIT* info) {
  if (info) std::memcpy(info, &kalmira::kScriptInfo, sizeof(SCRIPT_INIT));
}

int KalmiraSetCallbackFunction(TRN_RESULTS_CALLBACK callback) { return Module().SetCallback(callback); }

}  // extern "C"

namespace {
// Unloading the library: this copy's own application and screen go back in place.
__attribute__((destructor)) void KalmiraUnload() { Module().Unload(); }
}  // namespace
