#pragma once
// Loads an exercise module and looks its eight entry points up by their exact names.
#include <functional>
#include <memory>
#include <string>

#include "kalmira/host_abi.h"

namespace kalmira::host {

struct ModuleEntryPoints {
  KALMIRA_INITIALIZE_SCRIPT_FORMS_FN InitializeScriptForms = nullptr;
  KALMIRA_SHOW_EXER_FORM_FN ShowExerForm = nullptr;
  KALMIRA_GET_ADDRESS_FN GetExerFormAddress = nullptr;
  KALMIRA_GET_ADDRESS_FN GetPropFormAddress = nullptr;
  KALMIRA_GET_ADDRESS_FN GetPanelAddress = nullptr;
  KALMIRA_FINALIZE_SCRIPT_FORMS_FN FinalizeScriptForms = nullptr;
  KALMIRA_GET_SCRIPT_INFO_FN GetScriptInfo = nullptr;
  KALMIRA_SET_CALLBACK_FUNCTION_FN SetCallbackFunction = nullptr;
};

// Looks the eight entry points up by their exact names through `find` (the system's symbol
// lookup) and fills `entry`; returns the names not found, comma-separated ("" when none).
std::string BindEntryPoints(const std::function<void*(const char* name)>& find, ModuleEntryPoints& entry);

class LoadedModule {
 public:
  // Null and a one-sentence `error` when the file is missing, cannot be loaded or lacks
  // any of the entry points (all missing names are listed).
  static std::unique_ptr<LoadedModule> Load(const std::string& path, std::string& error);
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  const ModuleEntryPoints& Entry() const { return entry_; }
  const std::string& Path() const { return path_; }

 private:
  LoadedModule() = default;
  void* handle_ = nullptr;
  std::string path_;
  ModuleEntryPoints entry_;
};

// The module in the folder of the running program (libqel_Kalmira.so, qel_Kalmira.dll).
std::string DefaultModulePath();

// Identity texts out of the record, as UTF-8 (bounded by their arrays).
struct ModuleIdentity {
  std::string name, title, id;
};
ModuleIdentity ReadIdentity(const SCRIPT_INIT& info);

}  // namespace kalmira::host
