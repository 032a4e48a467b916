// The reasons a file is not a readable BMP, told from its header: each broken
// variant of a good 2x2 picture against the words an author reads.
#include "platform/gfx/bmp_problem.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/bmp_writer.h"

namespace rv3::gfx {
namespace {

struct ProblemCase {
  const char* name;
  std::function<std::string(std::string)> breakIt;
  std::string reason;
};

TEST(BmpProblem, NamesWhatIsWrongWithTheFile) {
  const std::string good = testing::Bmp24(2, 2, {1, 2, 3, 4});  // 54 header bytes + 2 rows of 8
  const ProblemCase cases[] = {
      {"good", [](std::string b) { return b; }, ""},
      {"empty", [](std::string) { return std::string(); }, "the file is empty"},
      {"text", [](std::string) { return std::string("hello"); }, "not a BMP file: it does not begin with BM"},
      {"header cut", [](std::string b) { return b.substr(0, 30); },
       "truncated: the file has 30 bytes, its header needs 54"},
      {"pixels cut", [](std::string b) { return b.substr(0, 60); },
       "truncated: the file has 60 bytes, its header needs 70"},
      {"depth 7",
       [](std::string b) {
         b.replace(28, 1, 1, char(7));
         return b;
       },
       "unsupported depth: 7 bits per pixel (BMP has 1, 4, 8, 16, 24 or 32)"},
      {"width 0",
       [](std::string b) {
         b.replace(18, 1, 1, char(0));
         return b;
       },
       "no picture: 0 x 2 pixels"},
  };
  for (const ProblemCase& c : cases) EXPECT_EQ(BmpProblem(c.breakIt(good)), c.reason) << c.name;
}

}  // namespace
}  // namespace rv3::gfx
