#include "host/module_loader.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/exe_folder.h"
#include "platform/files.h"
#include "text/cp1250.h"

namespace kalmira::host {

namespace {
template <class Fn>
void Look(void* handle, const char* name, Fn& slot, std::string& missing) {
  dlerror();
  void* p = dlsym(handle, name);
  if (!p) {
    missing += missing.empty() ? "" : ", ";
    missing += name;
    return;
  }
  slot = reinterpret_cast<Fn>(p);
}

std::string Bounded(const char* text, std::size_t size) {
  return cp1250::ToUtf8(std::string_view(text, strnlen(text, size)));
}
}  // namespace

std::unique_ptr<LoadedModule> LoadedModule::Load(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "Nie znaleziono modułu " + path + " (nie ma takiego pliku).";
    return nullptr;
  }
  // A path without a slash would make dlopen search the library path instead.
  std::string open = path.find('/') == std::string::npos ? "./" + path : path;
  // Unloading does not unmap the code: whatever of the module's outlives its windows (a
  // sound handed to the device, a process-wide cache) stays valid until the process ends.
  void* handle = dlopen(open.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle) {
    const char* why = dlerror();
    error = "Nie można wczytać modułu " + path + ": " + (why ? why : "nieznana przyczyna") + ".";
    return nullptr;
  }
  std::unique_ptr<LoadedModule> m(new LoadedModule());
  m->handle_ = handle;
  m->path_ = path;
  std::string missing;
  ModuleEntryPoints& e = m->entry_;
  Look(handle, KALMIRA_NAME_INITIALIZE_SCRIPT_FORMS, e.InitializeScriptForms, missing);
  Look(handle, KALMIRA_NAME_SHOW_EXER_FORM, e.ShowExerForm, missing);
  Look(handle, KALMIRA_NAME_GET_EXER_FORM_ADDRESS, e.GetExerFormAddress, missing);
  Look(handle, KALMIRA_NAME_GET_PROP_FORM_ADDRESS, e.GetPropFormAddress, missing);
  Look(handle, KALMIRA_NAME_GET_PANEL_ADDRESS, e.GetPanelAddress, missing);
  Look(handle, KALMIRA_NAME_FINALIZE_SCRIPT_FORMS, e.FinalizeScriptForms, missing);
  Look(handle, KALMIRA_NAME_GET_SCRIPT_INFO, e.GetScriptInfo, missing);
  Look(handle, KALMIRA_NAME_SET_CALLBACK_FUNCTION, e.SetCallbackFunction, missing);
  if (!missing.empty()) {
    error = "Plik " + path + " nie jest modułem ćwiczeń: brak w nim punktów wejścia " + missing + ".";
    return nullptr;  // the destructor unloads it
  }
  return m;
}

LoadedModule::~LoadedModule() {
  if (handle_) dlclose(handle_);
}

std::string DefaultModulePath() { return NativePath(ExeFolder()) + "/libqel_Kalmira.so"; }

ModuleIdentity ReadIdentity(const SCRIPT_INIT& info) {
  return {Bounded(info.ScriptName, sizeof info.ScriptName), Bounded(info.ScriptTitle, sizeof info.ScriptTitle),
          Bounded(info.ScriptId, sizeof info.ScriptId)};
}

}  // namespace kalmira::host
