// The module as a DLL: LoadLibrary and GetProcAddress with the exact exported names.
#include "host/module_loader.h"

#include <cstring>

#include "platform/exe_folder.h"
#include "platform/files.h"
#include "text/cp1250.h"

// Last: its macros must not reach our headers.
#include <windows.h>

namespace kalmira::host {

namespace {
// The first missing name starts the list and later ones follow after a comma. The slot then keeps
// its earlier value, so the caller must test `missing` before it uses an entry point.
template <class Fn>
void Look(HMODULE handle, const char* name, Fn& slot, std::string& missing) {
  FARPROC p = GetProcAddress(handle, name);
  if (!p) {
    missing += missing.empty() ? "" : ", ";
    missing += name;
    return;
  }
  slot = reinterpret_cast<Fn>(reinterpret_cast<void*>(p));
}

std::wstring Wide(const std::string& utf8) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
  // With length -1 the count n includes the closing NUL, so "abc" gives 4. When the conversion
  // fails, the single NUL left here makes c_str() an empty path.
  std::wstring w(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, w.data(), n);
  return w;
}

// strnlen stops at the field's size, so a text that fills its field without a closing NUL is read
// only to the field's end.
std::string Bounded(const char* text, std::size_t size) {
  return cp1250::ToUtf8(std::string_view(text, strnlen(text, size)));
}
}  // namespace

std::unique_ptr<LoadedModule> LoadedModule::Load(const std::string& path, std::string& error) {
  // Tested first so that a wrong path gets its own message; a file that exists but does not load
  // is reported below with a system error number.
  if (!FileExists(ModulePath(path))) {
    error = "Nie znaleziono modułu " + path + " (nie ma takiego pliku).";
    return nullptr;
  }
  // The altered search order finds the module's own dependencies beside it, not in the
  // current folder.
  HMODULE handle = LoadLibraryExW(Wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!handle) {
    error = "Nie można wczytać modułu " + path + " (błąd " + std::to_string(GetLastError()) + ").";
    return nullptr;
  }
  std::unique_ptr<LoadedModule> m(new LoadedModule());
  // From here on m owns the handle, so an early return unloads the module.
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
  // All eight lookups run before this test, so the message names every missing entry point at
  // once.
  if (!missing.empty()) {
    error = "Plik " + path + " nie jest modułem ćwiczeń: brak w nim punktów wejścia " + missing + ".";
    return nullptr;  // the destructor unloads it
  }
  return m;
}

// The pointers in entry_ lead into the module, so neither they nor copies of them may be called
// after this.
LoadedModule::~LoadedModule() {
  if (handle_) FreeLibrary(static_cast<HMODULE>(handle_));
}

std::string DefaultModulePath() { return NativePath(ExeFolder() + "\\qel_Kalmira.dll"); }

ModuleIdentity ReadIdentity(const SCRIPT_INIT& info) {
  // sizeof takes each limit from the array itself: 50, 80 and 30 bytes.
  return {Bounded(info.ScriptName, sizeof info.ScriptName), Bounded(info.ScriptTitle, sizeof info.ScriptTitle),
          Bounded(info.ScriptId, sizeof info.ScriptId)};
}

}  // namespace kalmira::host
