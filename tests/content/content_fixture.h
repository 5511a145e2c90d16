#pragma once
// A temporary executable folder with a data file built in code, a fixed clock and a
// reader for the module's daily log.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/scenario.h"
#include "media/event_log.h"
#include "media/resdat_writer.h"
#include "platform/exe_folder.h"
#include "platform/files.h"
#include "platform/temp_folder.h"
#include "text/datetime.h"

namespace kalmira::testing {

class ContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetExeFolderOverride(tmp.native());
    now = EncodeDate(2026, 12, 31) + EncodeTime(10, 0, 0, 0);
    SetClockSource([this] { return now; });
  }
  void TearDown() override {
    SetClockSource({});
    SetExeFolderOverride("");
  }

  // Adds a word list written in UTF-8 source (stored as Windows-1250).
  void AddList(const char* entry, const std::string& utf8) {
    writer.Add(entry, resdat::kKindText, AnsiString::FromUtf8(utf8).bytes());
  }
  void AddEntry(const std::string& utf8Name) { writer.Add(AnsiString::FromUtf8(utf8Name), 255, "x"); }

  // Writes qel_Kalmira.dat into the executable folder and opens a scenario and its log
  // on it; the lists are not read yet.
  std::unique_ptr<CThisScenario> MakeScenario() {
    std::string error;
    EXPECT_TRUE(writer.WriteFile(DataPath(), error)) << error;
    auto s = std::make_unique<CThisScenario>();
    s->Open(DataPath());
    s->OpenLog();
    return s;
  }
  AnsiString DataPath() const { return ExeFolder() + "\\qel_Kalmira.dat"; }

  // The messages of today's log lines (time prefix removed), in UTF-8.
  std::vector<std::string> LogMessages() const {
    std::vector<std::string> out;
    std::string text = LogText();
    std::size_t pos = 0;
    for (std::size_t end; (end = text.find("\r\n", pos)) != std::string::npos; pos = end + 2) {
      std::string line = text.substr(pos, end - pos);
      std::size_t sep = line.find(" > ");
      out.push_back(sep == 8 ? line.substr(11) : line);
    }
    return out;
  }
  std::string LogText() const {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(DailyLogPath("qel_Kalmira", now), bytes)) return {};
    return AnsiString(std::string(bytes.begin(), bytes.end())).ToUtf8();
  }

  TempFolder tmp;
  TDateTime now = 0;
  ResDatWriter writer;
};

}  // namespace kalmira::testing
