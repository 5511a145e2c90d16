/* Small libraries for the export-name step's tests: the eight placeholders, each
 * returning its position in host_abi.h's list, in the variants the step must handle.
 *   KALMIRA_FIXTURE_MISSING  one placeholder left out
 *   KALMIRA_FIXTURE_EXTRA    one more exported function */
#define ENTRY(index, placeholder) \
  __attribute__((visibility("default"))) int Entry##index(void) __asm__(placeholder); \
  int Entry##index(void) { return index; }

ENTRY(0, "_InitializeScriptForms_qp18Forms_TApplicationp13Forms_TScreen")
ENTRY(1, "_ShowExerForm_qll")
ENTRY(2, "_GetExerFormAddress_qv")
ENTRY(3, "_GetPropFormAddress_qv")
ENTRY(4, "_GetPanelAddress_qv")
ENTRY(5, "_FinalizeScriptForms_qv")
ENTRY(6, "_GetScriptInfo_qp11SCRIPT_INIT")
#ifndef KALMIRA_FIXTURE_MISSING
ENTRY(7, "_SetCallbackFunction_qpqr11TRN_RESULTS_v")
#endif

#ifdef KALMIRA_FIXTURE_EXTRA
__attribute__((visibility("default"))) int kalmira_fixture_extra(void) { return 8; }
#endif
