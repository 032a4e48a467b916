// The logs beside debug.txt: a session writes debug.txt and an author
// command a file named after it; a second run at the same time takes the
// next name instead of writing into the first one's file.
#include "app/program/log_claim.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace rv3 {
namespace {

TEST(LogClaim, EachRunHoldsAFileOfItsOwnBesideTheSessionsLog) {
  testing::TempDir dir;
  const std::filesystem::path session = dir.path() / "debug.txt";
  dir.Write("debug-export.txt", "an earlier export\r\n");
  const std::filesystem::path first = ClaimLogFile(session, "export");
  EXPECT_EQ(first, dir.path() / "debug-export.txt");
  EXPECT_EQ(dir.Read("debug-export.txt"), "an earlier export\r\n");  // claimed, not yet written
  // Held by the claim above, as by a run still going.
  EXPECT_EQ(ClaimLogFile(session, "export"), dir.path() / "debug-export-2.txt");
  EXPECT_EQ(ClaimLogFile(session, "render-frame"), dir.path() / "debug-render-frame.txt");
  EXPECT_FALSE(std::filesystem::exists(session));
}

TEST(LogClaim, ASecondSessionOnTheSameFolderTakesDebug2) {
  testing::TempDir dir;
  const std::filesystem::path session = dir.path() / "debug.txt";
  EXPECT_EQ(ClaimLogFile(session, ""), session);
  EXPECT_EQ(ClaimLogFile(session, ""), dir.path() / "debug-2.txt");
  EXPECT_EQ(ClaimLogFile(session, ""), dir.path() / "debug-3.txt");
  // The author commands' names are apart from the sessions'.
  EXPECT_EQ(ClaimLogFile(session, "export"), dir.path() / "debug-export.txt");
}

TEST(LogClaim, WithoutAWritableFolderThereIsNoLog) {
  EXPECT_EQ(ClaimLogFile("/no/such/folder/debug.txt", "export"), std::filesystem::path());
  EXPECT_EQ(ClaimLogFile("/no/such/folder/debug.txt", ""), std::filesystem::path());
}

}  // namespace
}  // namespace rv3
