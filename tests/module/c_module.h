/* The module as a C host sees it: the built library loaded by path and every entry point
 * looked up by its exact name. */
#ifndef KALMIRA_TESTS_C_MODULE_H
#define KALMIRA_TESTS_C_MODULE_H

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

#include "kalmira/host_abi.h"

typedef struct Module {
  void* handle;
  KALMIRA_INITIALIZE_SCRIPT_FORMS_FN InitializeScriptForms;
  KALMIRA_SHOW_EXER_FORM_FN ShowExerForm;
  KALMIRA_GET_ADDRESS_FN GetExerFormAddress;
  KALMIRA_GET_ADDRESS_FN GetPropFormAddress;
  KALMIRA_GET_ADDRESS_FN GetPanelAddress;
  KALMIRA_FINALIZE_SCRIPT_FORMS_FN FinalizeScriptForms;
  KALMIRA_GET_SCRIPT_INFO_FN GetScriptInfo;
  KALMIRA_SET_CALLBACK_FUNCTION_FN SetCallbackFunction;
} Module;

static const char* const kNames[8] = {
    KALMIRA_NAME_INITIALIZE_SCRIPT_FORMS, KALMIRA_NAME_SHOW_EXER_FORM,    KALMIRA_NAME_GET_EXER_FORM_ADDRESS,
    KALMIRA_NAME_GET_PROP_FORM_ADDRESS,   KALMIRA_NAME_GET_PANEL_ADDRESS, KALMIRA_NAME_FINALIZE_SCRIPT_FORMS,
    KALMIRA_NAME_GET_SCRIPT_INFO,         KALMIRA_NAME_SET_CALLBACK_FUNCTION,
};

/* Loads the library and looks up every entry point; 0 when any is missing. */
static int Load(Module* m, const char* path) {
  void* fn[8];
  int i;
  memset(m, 0, sizeof *m);
  m->handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  if (!m->handle) {
    fprintf(stderr, "dlopen %s: %s\n", path, dlerror());
    return 0;
  }
  for (i = 0; i < 8; ++i) {
    fn[i] = dlsym(m->handle, kNames[i]);
    if (!fn[i]) {
      fprintf(stderr, "entry point not found: \"%s\"\n", kNames[i]);
      return 0;
    }
  }
  /* Converting object pointers to function pointers is what every dlsym caller does. */
  memcpy(&m->InitializeScriptForms, &fn[0], sizeof fn[0]);
  memcpy(&m->ShowExerForm, &fn[1], sizeof fn[1]);
  memcpy(&m->GetExerFormAddress, &fn[2], sizeof fn[2]);
  memcpy(&m->GetPropFormAddress, &fn[3], sizeof fn[3]);
  memcpy(&m->GetPanelAddress, &fn[4], sizeof fn[4]);
  memcpy(&m->FinalizeScriptForms, &fn[5], sizeof fn[5]);
  memcpy(&m->GetScriptInfo, &fn[6], sizeof fn[6]);
  memcpy(&m->SetCallbackFunction, &fn[7], sizeof fn[7]);
  return 1;
}

#endif
