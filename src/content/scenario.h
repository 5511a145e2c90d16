#pragma once
// The exercise's model, owned by the exercise window: data file, settings, both
// materials' level tables, the current task, the item draw and the results.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "content/aktualne_cw.h"
#include "content/cw_kalmira.h"
#include "content/list_notes.h"
#include "content/poziom.h"
#include "content/properties.h"
#include "content/random.h"
#include "content/results.h"
#include "content/settings_page_link.h"
#include "media/resdatfile.h"
#include "text/ansi_string.h"
#include "text/datetime.h"

namespace kalmira {

class TWinControl;

// What every exercise module of the suite shares: results, level decision, times.
class CBaseScenario {
 public:
  CBaseScenario();
  virtual ~CBaseScenario() = default;
  CBaseScenario(const CBaseScenario&) = delete;  // the record's text handles point into this object
  CBaseScenario& operator=(const CBaseScenario&) = delete;

  virtual void PropertiesFromForm() {}
  virtual bool LoadContent() { return false; }
  virtual bool NextItem() { return false; }

  TRN_RESULTS Training{};                // goes to the host at the end of a training
  TWinControl* SettingsPanel = nullptr;  // the settings page; null: nothing read or written back
  std::vector<CWyniki> Results;          // answers of the current level block
  char LevelChangeMark = 0;              // 0, 'C', 'N' or 'P'
  std::vector<TRN_RESULTS> LevelBlocks;  // one record per finished level block
  TDateTime TrainingStart = 0;
  TDateTime PauseTotal = 0;  // days
  AnsiString VersionText;

  // Renders the settings page as the parameter text for Props; unset or a null panel
  // gives an empty text.
  std::function<AnsiString(TWinControl*)> ParameterText;

  void SetVersionText(const AnsiString& text) { VersionText = text; }
  void SetSettingsPanel(TWinControl* panel) { SettingsPanel = panel; }

  // The training record back to its start values (its texts released).
  void ResetResults();
  void AddResult(const CWyniki& result) { Results.push_back(result); }
  // One paused second: to the pause total and to the task's excluded time.
  void AddPauseSecond(CBaseAktualneCw& task);
  struct AnswerCounts {
    int right = 0;
    int wrong = 0;
  };
  AnswerCounts CountAnswers() const;
  // The results list becomes one record of the level-block list (nothing when empty).
  void SummarizeLevelBlock();
  // Folds the level blocks into the training record and takes the times and Props.
  void SummarizeTraining();
  // Closes the level block and moves the level by the share of right answers; false
  // when the level would leave 0 .. levelCount - 1.
  bool DecideLevel(int levelCount, CBaseProperties& settings);

 protected:
  AnsiString trainingScript_;
  AnsiString trainingProps_;
};

// The message shown for a level-change mark; empty for 0 or an unknown mark.
AnsiString LevelChangeMessage(char mark);

class CThisScenario : public CBaseScenario {
 public:
  using Level = CPoziom<CCwKalmira>;
  static constexpr const char* kLogName = "qel_Kalmira";
  static constexpr std::size_t kMaxLineLength = 998;

  // Nothing opened and nothing logged until Open and OpenLog.
  CThisScenario();

  // Opens the data file (module path) the lists and resources come from; false when it
  // cannot be opened (DataFile.status and DataFile.problem say why).
  bool Open(const AnsiString& dataFilePath);
  // Prepares the daily log's folder, drops logs older than three months, and from then
  // on writes the scenario's lines to the daily log. A scenario never given this (the
  // data-file tool) logs nothing.
  void OpenLog();
  bool LogOpen() const { return logOpen_; }
  // The exercise's start: Open, OpenLog, both word lists and the resource check. False
  // when the data file or a list could not be read; Loaded() tells the last LoadContent's
  // answer later.
  bool Load(const AnsiString& dataFilePath);
  bool Loaded() const { return loaded_; }
  // The module's content: a scenario loaded from "qel_Kalmira.dat" beside the host
  // program's executable, whether or not that loaded (see Loaded).
  static std::unique_ptr<CThisScenario> LoadedBesideExecutable();

  RESDATFILE DataFile;
  CThisCwiczenie Task;
  CThisProperties Settings;
  std::array<std::vector<Level>, 2> Levels;  // index = MaterialCw
  int CurrentIndex = 0;
  std::vector<int> UsedItems;  // indices of the current level drawn in this pass
  CRandom Random;
  // Told each decision about an odd line or level while a list loads, and each name the
  // resource check does not find (both optional; the log gets them either way).
  ListNoteObserver OnListNote;
  MissingResourceObserver OnMissingResource;

  // The settings page that PropertiesFromForm reads and the item draw writes the level
  // reached and the tempo into; null: the record keeps its values, nothing is written.
  CSettingsPageLink* SettingsPage = nullptr;
  void SetSettingsPage(CSettingsPageLink* page) { SettingsPage = page; }

  // The page into the record, then "Właściwości: " and the settings text to the log.
  void PropertiesFromForm() override;
  bool LoadContent() override;
  bool NextItem() override;

  // Reads one word list into Levels[material]; false when the entry is missing.
  bool LoadList(const AnsiString& name, int material);
  // Logs every picture and sound no entry of the data file answers to.
  void CheckResources();
  // Start of a training: results, task, times, mark and draw state; content and
  // settings stay.
  void ResetTraining();

 private:
  // The level reached and the tempo into the page, so the next training starts there.
  void WriteBackToPage();
  void Log(const AnsiString& message) const;

  bool logOpen_ = false;
  bool loaded_ = false;
};

}  // namespace kalmira
