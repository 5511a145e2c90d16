// Feeds arbitrary bytes to the word-list loader as both lists of a data file, then
// checks the resources and draws items through several passes on every level.
// fuzz-links: kalmira_content
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "content/scenario.h"
#include "mem_file.h"
#include "media/event_log.h"
#include "media/resdat_writer.h"
#include "platform/exe_folder.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Logs go to a scratch folder, not beside the fuzzer.
  char dir[] = "/tmp/fuzz_wordlist_XXXXXX";
  if (mkdtemp(dir)) kalmira::SetExeFolderOverride(dir);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kalmira;
  // The first byte splits the input between the two lists.
  std::size_t split = size ? (data[0] * (size - 1)) / 255 + 1 : 0;
  std::string all(reinterpret_cast<const char*>(data), size);
  std::string list0 = size ? all.substr(1, split - 1) : std::string();
  std::string list1 = size ? all.substr(split) : std::string();

  ResDatWriter writer;
  writer.Add("qel_Kalmira.txt", 255, list0);
  writer.Add("qel_KalmiraRzecz.txt", 255, list1);
  writer.Add("fot\\a.jpg", 255, std::string("\xFF\xD8", 2));
  writer.Add("wav\\przymiotniki\\a.wav", 255, std::string("RIFF", 4));
  std::string image, error;
  if (!writer.Build(image, error)) return 0;
  MemFile file(image);
  if (!file.ok()) return 0;
  {
    CThisScenario scenario;
    scenario.Open(ModulePath(file.Path()));
    scenario.OpenLog();
    if (scenario.LoadContent()) {
      scenario.CheckResources();
      for (int material = 0; material < 2; ++material) {
        scenario.Settings.MaterialCw = material;
        for (int level : {0, 1, 5, 15, 40}) {
          scenario.Settings.Poziom = level;
          scenario.ResetTraining();
          for (int draw = 0; draw < 12 && scenario.NextItem(); ++draw) {
          }
        }
      }
    }
  }
  // Every input appends its loading and resource lines: a long run would fill the disk.
  DeleteFile(DailyLogPath(CThisScenario::kLogName, Now()));
  return 0;
}
