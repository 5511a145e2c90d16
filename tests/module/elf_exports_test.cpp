// The post-link export-name step on small fixture libraries: the rewrite must give each
// exact name its own function, and every library it cannot make right must fail the step.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "elf_exports.h"
#include "kalmira/host_abi.h"

namespace fs = std::filesystem;
using kalmira::elf::DefinedDynamicSymbols;
using kalmira::elf::PlaceholderFor;
using kalmira::elf::RenameExports;

namespace {

// In host_abi.h's order; fixture function i returns i.
const std::vector<std::string> kNames = {
    KALMIRA_NAME_INITIALIZE_SCRIPT_FORMS, KALMIRA_NAME_SHOW_EXER_FORM,         KALMIRA_NAME_GET_EXER_FORM_ADDRESS,
    KALMIRA_NAME_GET_PROP_FORM_ADDRESS,   KALMIRA_NAME_GET_PANEL_ADDRESS,      KALMIRA_NAME_FINALIZE_SCRIPT_FORMS,
    KALMIRA_NAME_GET_SCRIPT_INFO,         KALMIRA_NAME_SET_CALLBACK_FUNCTION,
};

// A file that cannot be opened gives an empty vector, not an error, so the tests check for
// emptiness or size before they rely on the bytes.
std::vector<std::uint8_t> ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is closed on return, so the whole image is on disk before the caller hands the path
// to dlopen.
void WriteFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

fs::path Fixture(const char* name) { return fs::path(KALMIRA_EXPORT_FIXTURE_DIR) / name; }

// Gives each test a scratch folder named after the process id, so test processes running side by
// side do not delete each other's files. Tests within one process reuse the name, which works
// because TearDown removes the folder before the next SetUp.
class ElfExports : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kalmira-elf-exports-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST(ElfExportNames, PlaceholdersKeepTheLengthAndDropTheLinkerSpecialCharacters) {
  // Both special characters become an underscore and the rest stays, 17 characters before and
  // after. With equal lengths, a real name fits exactly where its placeholder stood.
  EXPECT_EQ(PlaceholderFor("@ShowExerForm$qll"), "_ShowExerForm_qll");
  for (const auto& n : kNames) {
    std::string p = PlaceholderFor(n);
    EXPECT_EQ(p.size(), n.size());
    EXPECT_EQ(p.find_first_of("@$"), std::string::npos) << p;
  }
}

TEST_F(ElfExports, EachExactNameReachesItsOwnFunctionAndNothingElseIsDefined) {
  std::vector<std::uint8_t> image = ReadFile(Fixture("libkalmira_export_fixture_ok.so"));
  ASSERT_FALSE(image.empty());
  // RenameExports edits the image in place and returns an empty string on success, otherwise the
  // message.
  ASSERT_EQ(RenameExports(image, kNames), "");
  std::string error;
  // Only a copy is sorted for the comparison: kNames must keep its order, since the loop below
  // takes a name's index as its function's return value.
  std::vector<std::string> sorted(kNames);
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(DefinedDynamicSymbols(image, error), sorted);
  // Running the step again on its own output only checks it.
  std::vector<std::uint8_t> again(image);
  EXPECT_EQ(RenameExports(again, kNames), "");
  EXPECT_EQ(again, image);

  const fs::path lib = dir_ / "renamed.so";
  WriteFile(lib, image);
  void* h = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(h, nullptr) << dlerror();
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    void* sym = dlsym(h, kNames[i].c_str());
    ASSERT_NE(sym, nullptr) << kNames[i];
    // The returned number shows which function the name is bound to: kNames[1] must give 1, so two
    // swapped names fail here even though both lookups succeed.
    EXPECT_EQ(reinterpret_cast<int (*)()>(sym)(), static_cast<int>(i)) << kNames[i];
    EXPECT_EQ(dlsym(h, PlaceholderFor(kNames[i]).c_str()), nullptr) << kNames[i];
  }
  dlclose(h);
}

TEST_F(ElfExports, LibrariesThatCannotCarryExactlyTheNamesAreRejected) {
  const std::vector<std::uint8_t> ok = ReadFile(Fixture("libkalmira_export_fixture_ok.so"));
  // Also guards the 64-byte slice taken from this image below.
  ASSERT_GT(ok.size(), 4096u);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> image;
    const char* error;  // part of the message
  } cases[] = {
      {"one entry point missing", ReadFile(Fixture("libkalmira_export_fixture_missing.so")),
       "missing: \"_SetCallbackFunction_qpqr11TRN_RESULTS_v\""},
      {"one export too many", ReadFile(Fixture("libkalmira_export_fixture_extra.so")),
       "extra: \"kalmira_fixture_extra\""},
      {"GNU hash table", ReadFile(Fixture("libkalmira_export_fixture_gnu_hash.so")), "--hash-style=sysv"},
      {"not ELF", {'h', 'e', 'l', 'l', 'o'}, "not an ELF file"},
      {"cut after the ELF header", std::vector<std::uint8_t>(ok.begin(), ok.begin() + 64), "out of file"},
  };
  // Not const, because RenameExports takes the image by modifiable reference; each case therefore
  // owns its bytes.
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.image.empty());
    std::string error = RenameExports(c.image, kNames);
    // An unexpected success fails here too, since an empty message contains none of the expected
    // texts.
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST_F(ElfExports, TheBuildStepDeletesALibraryItCannotMakeRight) {
  const fs::path lib = dir_ / "missing.so";
  // Works on a copy because the step deletes or rewrites the file it is given, and the other tests
  // read the same fixtures.
  fs::copy_file(Fixture("libkalmira_export_fixture_missing.so"), lib);
  const std::string cmd = std::string(KALMIRA_ELF_EXPORTS_PATH) + " " + lib.string() + " 2>/dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  EXPECT_FALSE(fs::exists(lib));

  const fs::path good = dir_ / "ok.so";
  fs::copy_file(Fixture("libkalmira_export_fixture_ok.so"), good);
  const std::string ok = std::string(KALMIRA_ELF_EXPORTS_PATH) + " " + good.string();
  EXPECT_EQ(std::system(ok.c_str()), 0);
  std::string error;
  EXPECT_EQ(DefinedDynamicSymbols(ReadFile(good), error).size(), kNames.size()) << error;
}

}  // namespace
