#include "host/module_loader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kalmira::host {
namespace {

const char* const kNames[] = {KALMIRA_NAME_INITIALIZE_SCRIPT_FORMS, KALMIRA_NAME_SHOW_EXER_FORM,
                              KALMIRA_NAME_GET_EXER_FORM_ADDRESS,   KALMIRA_NAME_GET_PROP_FORM_ADDRESS,
                              KALMIRA_NAME_GET_PANEL_ADDRESS,       KALMIRA_NAME_FINALIZE_SCRIPT_FORMS,
                              KALMIRA_NAME_GET_SCRIPT_INFO,         KALMIRA_NAME_SET_CALLBACK_FUNCTION};

template <class Fn>
void* Address(Fn fn) {
  return reinterpret_cast<void*>(fn);
}

// Three entry points share one type, so a slot bound to another's name would compile: each
// slot must hold the symbol of its own name, and every name not exported is listed in order.
TEST(ModuleLoader, BindsEachEntryPointByItsOwnNameAndListsTheMissingOnes) {
  static char marks[8];
  std::map<std::string, void*> exported;
  for (int i = 0; i < 8; ++i) exported[kNames[i]] = &marks[i];
  auto find = [&](const char* name) -> void* {
    auto it = exported.find(name);
    return it == exported.end() ? nullptr : it->second;
  };

  ModuleEntryPoints e;
  EXPECT_EQ(BindEntryPoints(find, e), "");
  const void* bound[] = {Address(e.InitializeScriptForms), Address(e.ShowExerForm),      Address(e.GetExerFormAddress),
                         Address(e.GetPropFormAddress),    Address(e.GetPanelAddress),   Address(e.FinalizeScriptForms),
                         Address(e.GetScriptInfo),         Address(e.SetCallbackFunction)};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bound[i], &marks[i]) << kNames[i];

  exported.erase(kNames[2]);
  exported.erase(kNames[7]);
  ModuleEntryPoints partial;
  EXPECT_EQ(BindEntryPoints(find, partial), std::string(kNames[2]) + ", " + kNames[7]);
  EXPECT_EQ(partial.GetExerFormAddress, nullptr);
  EXPECT_EQ(Address(partial.GetPanelAddress), &marks[4]);
}

}  // namespace
}  // namespace kalmira::host
