// An author command's log: named after the command beside debug.txt, and a
// second run at the same time takes the next name instead of writing into
// the first one's file.
#include "app/author/author_log.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace rv3 {
namespace {

TEST(AuthorLog, EachRunHoldsAFileOfItsOwnBesideTheSessionsLog) {
  testing::TempDir dir;
  const std::filesystem::path session = dir.path() / "debug.txt";
  dir.Write("debug-export.txt", "an earlier export\r\n");
  const std::filesystem::path first = ClaimAuthorLog(session, "export");
  EXPECT_EQ(first, dir.path() / "debug-export.txt");
  EXPECT_EQ(dir.Read("debug-export.txt"), "an earlier export\r\n");  // claimed, not yet written
  // Held by the claim above, as by a run still going.
  EXPECT_EQ(ClaimAuthorLog(session, "export"), dir.path() / "debug-export-2.txt");
  EXPECT_EQ(ClaimAuthorLog(session, "render-frame"), dir.path() / "debug-render-frame.txt");
  EXPECT_FALSE(std::filesystem::exists(session));
}

TEST(AuthorLog, WithoutAWritableFolderThereIsNoLog) {
  EXPECT_EQ(ClaimAuthorLog("/no/such/folder/debug.txt", "export"), std::filesystem::path());
}

}  // namespace
}  // namespace rv3
