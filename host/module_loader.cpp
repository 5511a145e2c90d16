/*
 * Turns a library file into bound entry points in three steps: check the path, open the library,
 * resolve the names. A step that fails leaves a sentence in the caller's error string and yields
 * null. The resulting object owns the handle, so destroying it closes the library.
 */
#include "host/module_loader.h"

#include <cstring>
#include <string_view>

#include "host/module_library.h"
#include "text/cp1250.h"

namespace kalmira::host {

namespace {
// A name that is not found leaves its slot as it was and joins the list, and the lookups after it
// still run. Two absent names A and B come out as "A, B".
template <class Fn>
void Look(const std::function<void*(const char*)>& find, const char* name, Fn& slot, std::string& missing) {
  void* p = find(name);
  if (!p) {
    missing += missing.empty() ? "" : ", ";
    missing += name;
    return;
  }
  slot = reinterpret_cast<Fn>(p);
}

// The strnlen bound matters for a text that fills its array with no terminating zero: reading
// stops at the array's end.
std::string Bounded(const char* text, std::size_t size) {
  return cp1250::ToUtf8(std::string_view(text, strnlen(text, size)));
}
}  // namespace

std::string BindEntryPoints(const std::function<void*(const char* name)>& find, ModuleEntryPoints& e) {
  std::string missing;
  Look(find, KALMIRA_NAME_INITIALIZE_SCRIPT_FORMS, e.InitializeScriptForms, missing);
  Look(find, KALMIRA_NAME_SHOW_EXER_FORM, e.ShowExerForm, missing);
  Look(find, KALMIRA_NAME_GET_EXER_FORM_ADDRESS, e.GetExerFormAddress, missing);
  Look(find, KALMIRA_NAME_GET_PROP_FORM_ADDRESS, e.GetPropFormAddress, missing);
  Look(find, KALMIRA_NAME_GET_PANEL_ADDRESS, e.GetPanelAddress, missing);
  Look(find, KALMIRA_NAME_FINALIZE_SCRIPT_FORMS, e.FinalizeScriptForms, missing);
  Look(find, KALMIRA_NAME_GET_SCRIPT_INFO, e.GetScriptInfo, missing);
  Look(find, KALMIRA_NAME_SET_CALLBACK_FUNCTION, e.SetCallbackFunction, missing);
  return missing;
}

std::unique_ptr<LoadedModule> LoadedModule::Load(const std::string& path, std::string& error) {
  if (!library::IsFile(path)) {
    error = "Nie znaleziono modułu " + path + " (nie ma takiego pliku).";
    return nullptr;
  }
  std::string why;
  void* handle = library::Open(path, why);
  if (!handle) {
    error = "Nie można wczytać modułu " + path + ": " + (why.empty() ? "nieznana przyczyna" : why) + ".";
    return nullptr;
  }
  std::unique_ptr<LoadedModule> m(new LoadedModule());
  // The handle is stored before the lookups so that the early return below closes the library too.
  m->handle_ = handle;
  m->path_ = path;
  const std::string missing = BindEntryPoints([handle](const char* name) { return library::Find(handle, name); }, m->entry_);
  if (!missing.empty()) {
    error = "Plik " + path + " nie jest modułem ćwiczeń: brak w nim punktów wejścia " + missing + ".";
    return nullptr;  // the destructor unloads it
  }
  return m;
}

LoadedModule::~LoadedModule() {
  if (handle_) library::Close(handle_);
}

ModuleIdentity ReadIdentity(const SCRIPT_INIT& info) {
  return {Bounded(info.ScriptName, sizeof info.ScriptName), Bounded(info.ScriptTitle, sizeof info.ScriptTitle),
          Bounded(info.ScriptId, sizeof info.ScriptId)};
}

}  // namespace kalmira::host
