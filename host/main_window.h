#pragma once
// The host's main window: the module's identity, the patient, the module's settings page
// embedded live, the start button, the patient's past trainings and the progress plot.
#include <functional>
#include <string>
#include <vector>

#include "forms/ext_ctrls.h"
#include "forms/form.h"
#include "forms/std_ctrls.h"
#include "host/history.h"
#include "host/progress_plot.h"

namespace kalmira::host {

// Past trainings as table lines; the latest at the bottom, as many as fit.
class TTrainingList : public TGraphicControl {
 public:
  explicit TTrainingList(TComponent* owner);
  AnsiString ClassName() const override { return "TTrainingList"; }
  void SetTrainings(const std::vector<TrainingRecord>& trainings);
  const std::vector<std::string>& Lines() const { return lines_; }
  void Paint(TCanvas& canvas) override;

 private:
  std::vector<std::string> lines_;  // header first
};

class THostWindow : public TForm {
 public:
  static constexpr int kPanelWidth = 608, kPanelHeight = 385;
  // After the module's title in the window's caption (UTF-8).
  static constexpr const char* kCaptionSuffix = " - prowadzenie treningów";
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

  std::function<void()> OnStart;
  // Runs when the patient field changes (typed or chosen).
  std::function<void()> OnPatientChanged;

  TEdit* PatientEdit() const { return patient_; }
  TComboBox* EarlierPatients() const { return earlier_; }
  TButton* StartButton() const { return start_; }
  TPanel* SettingsArea() const { return settings_; }
  TTrainingList* TrainingList() const { return list_; }
  TProgressView* Progress() const { return progress_; }
  TLabel* Status() const { return status_; }

 private:
  TLabel* identity_;
  TEdit* patient_;
  TComboBox* earlier_;
  TPanel* settings_;
  TLabel* noPanel_;
  TButton* start_;
  TLabel* status_;
  TLabel* waiting_;
  TTrainingList* list_;
  TProgressView* progress_;
};

}  // namespace kalmira::host
