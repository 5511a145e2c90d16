// A whole simulated training run in this process, through the host's own code and the
// real module loaded by path, then checked for leaks at a moment of our choosing. The
// host programs the other tests start run without the leak check at exit, whose tracer
// crashes there now and then (host_program_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "host/cli.h"
#include "host/simulate.h"
#include "host_test_support.h"

extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace kalmira::host {
namespace {

TEST(SimulateInProcess, AWholeTrainingLeavesNoLeak) {
  testing::ScratchFolder dir;
  Options o;
  o.command = Command::Simulate;
  o.seed = 1025;  // one of the seeds whose host programs the tracer crashed on
  o.patient = "Ola";
  const std::string host = KALMIRA_HOST_BIN;
  o.modulePath = host.substr(0, host.rfind('/')) + "/libqel_Kalmira.so";
  ::testing::internal::CaptureStdout();
  const int status = RunSimulation(o, dir / "h.sqlite");
  const std::string json = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(status, 0);
  EXPECT_NE(json.find("\"Total\":"), std::string::npos) << json;
  if (__lsan_do_recoverable_leak_check) EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "leaks (above)";
}

}  // namespace
}  // namespace kalmira::host
