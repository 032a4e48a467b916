// Where the running program lives, on every system: the program's own file
// (the installed show and the web player are looked for from it), and the
// environment as the program reads it.
#include "platform/system/program_places.h"

#include <gtest/gtest.h>

#include "platform/system/environment.h"
#include "support/env_var.h"

namespace rv3 {
namespace {

namespace fs = std::filesystem;

TEST(ProgramPlaces, TheProgramFileIsTheRunningProgram) {
  const fs::path program = ProgramFile();
  ASSERT_FALSE(program.empty());
  EXPECT_TRUE(fs::is_regular_file(program)) << program;
  EXPECT_EQ(program.stem(), "rv3_tests_system");
  EXPECT_FALSE(DataBesideProgram().empty());
}

TEST(ProgramPlaces, EnvironmentVariablesAreReadAsSetAndUnsetOnesAreEmpty) {
  testing::SetEnv("RV3_TEST_PLACE", "/some/state folder", true);
  EXPECT_EQ(EnvironmentVariable("RV3_TEST_PLACE"), "/some/state folder");
  EXPECT_EQ(EnvironmentVariable("RV3_TEST_NEVER_SET"), "");
}

}  // namespace
}  // namespace rv3
