#pragma once
// The host's main window: the module's identity, the patient, the module's settings page
// embedded live, the start button, what the last training gave, the patient's past
// trainings, the progress plot and the exercise's keys. It can be resized and maximised:
// the trainings table and the plot take the room, the settings page keeps its size.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "forms/ext_ctrls.h"
#include "forms/form.h"
#include "forms/std_ctrls.h"
#include "host/history.h"
#include "host/progress_plot.h"

namespace kalmira::host {

// Past trainings as table lines; the latest at the bottom, as many as fit. A click picks
// a training (the latest until then).
class TTrainingList : public TGraphicControl {
 public:
  explicit TTrainingList(TComponent* owner);
  AnsiString ClassName() const override { return "TTrainingList"; }
  void SetTrainings(const std::vector<TrainingRecord>& trainings);
  const std::vector<std::string>& Lines() const { return lines_; }
  // The picked training's id (0 without trainings).
  std::int64_t SelectedId() const;
  std::string SelectedLine() const;
  void MouseDown(TMouseButton b, TShiftState s, int x, int y) override;
  void Paint(TCanvas& canvas) override;

 private:
  int Rows() const;
  std::size_t FirstShown() const;
  std::vector<std::string> lines_;  // header first
  std::vector<std::int64_t> ids_;   // one per training line
  std::size_t selected_ = 0;        // index into ids_
};

class THostWindow : public TForm {
 public:
  static constexpr int kPanelWidth = 608, kPanelHeight = 385;
  // The client area it opens with, and the smallest one it lays out for.
  static constexpr int kClientWidth = 1000, kClientHeight = 696;
  static constexpr int kStartHeight = 48;
  // After the module's title in the window's caption (UTF-8).
  static constexpr const char* kCaptionSuffix = " - prowadzenie treningów";
  // The exercise's keys, as the legend lists them (UTF-8).
  static const std::vector<std::string>& KeyLegend();

  explicit THostWindow(TComponent* owner);
  AnsiString ClassName() const override { return "THostWindow"; }

  void SetIdentity(const std::string& utf8);
  // Re-parents the module's panel into the settings area (null: the area says why not).
  void EmbedPanel(TWinControl* panel, const std::string& whyNot);
  void SetPatients(const std::vector<std::string>& patients);
  std::string Patient() const;  // UTF-8, trimmed
  void SetPatient(const std::string& utf8);
  void ShowTrainings(const std::string& patient, const std::vector<TrainingRecord>& trainings);
  void SetStatus(const std::string& utf8);
  // How many trainings wait to be sent to the history server ("" when none).
  void SetWaiting(const std::string& utf8);
  void SetStartEnabled(bool enabled);
  // The summary of the last training (empty: none shown).
  void ShowSummary(const std::vector<std::string>& lines);
  // A proposal for the next training with its apply button (empty: none).
  void ShowProposal(const std::string& line);
  // A note about the settings put on the page (empty: none).
  void SetNote(const std::string& utf8);
  // The warning that nothing will be heard (empty: none).
  void SetSoundWarning(const std::string& utf8);

  std::function<void()> OnStart;
  // Runs when the patient field changes (typed or chosen).
  std::function<void()> OnPatientChanged;
  std::function<void()> OnApplyProposal;
  // The rename button, with the new name typed beside it (UTF-8, trimmed).
  std::function<void(const std::string& newName)> OnRename;
  // The delete button, with the picked training.
  std::function<void(std::int64_t id, const std::string& line)> OnDelete;
  // The patient file as a PDF and the patient's trainings as a spreadsheet.
  std::function<void()> OnReport, OnSpreadsheet;

  TEdit* PatientEdit() const { return patient_; }
  TComboBox* EarlierPatients() const { return earlier_; }
  TEdit* NewNameEdit() const { return newName_; }
  TButton* RenameButton() const { return rename_; }
  TButton* StartButton() const { return start_; }
  TButton* ApplyProposalButton() const { return applyProposal_; }
  TButton* DeleteButton() const { return delete_; }
  TPanel* SettingsArea() const { return settings_; }
  TTrainingList* TrainingList() const { return list_; }
  TProgressView* Progress() const { return progress_; }
  TLabel* Status() const { return status_; }
  const std::vector<TLabel*>& SummaryLabels() const { return summary_; }
  TLabel* ProposalLabel() const { return proposal_; }
  TLabel* Note() const { return note_; }
  TLabel* SoundWarning() const { return sound_; }

 protected:
  void Resized() override;

 private:
  void Layout();
  TLabel *identity_, *patientLabel_, *earlierLabel_, *newNameLabel_;
  TEdit *patient_, *newName_;
  TComboBox* earlier_;
  TButton *rename_, *start_, *applyProposal_, *delete_, *report_, *spreadsheet_;
  TPanel* settings_;
  TLabel *noPanel_, *status_, *proposal_, *note_, *sound_, *progressLabel_, *trainingsLabel_, *keysTitle_, *waiting_;
  std::vector<TLabel*> summary_, keys_;
  TTrainingList* list_;
  TProgressView* progress_;
};

}  // namespace kalmira::host
