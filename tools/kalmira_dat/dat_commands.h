#pragma once
// The commands of kalmira-dat. Each returns the process exit status: 0 done, 1 failed
// (message on `err`), 2 wrong usage.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "media/resdat_format.h"

namespace kalmira::dattool {

inline constexpr int kOk = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;

int Pack(const std::string& dir, const std::string& out, std::ostream& os, std::ostream& err);
int List(const std::string& file, std::ostream& os, std::ostream& err);
int Extract(const std::string& file, const std::string& name, const std::string& out, std::ostream& os,
            std::ostream& err);
int Check(const std::string& file, std::ostream& os, std::ostream& err);

// What `check` looks at: the parsed directory of one file.
struct CheckInput {
  std::string file;
  std::int64_t fileSize = 0;
  std::vector<resdat::RawRecord> records;
};
// One rule of `check`: appends a line per problem found. New rules go into CheckRules().
using CheckRule = std::function<void(const CheckInput&, std::vector<std::string>& problems)>;
std::vector<CheckRule>& CheckRules();

}  // namespace kalmira::dattool
