// The verbs' names: every verb has its own name, read back to the same verb,
// as the inputs and the log rely on.
#include "performance/control_action.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace rv3 {
namespace {

TEST(ControlAction, EveryVerbHasItsOwnNameReadBackToIt) {
  std::set<std::string> seen;
  for (int v = static_cast<int>(ControlVerb::SetBase); v <= static_cast<int>(ControlVerb::Record); ++v) {
    const auto verb = static_cast<ControlVerb>(v);
    const std::string name{ControlVerbName(verb)};
    SCOPED_TRACE(name);
    EXPECT_NE(name, "?");
    EXPECT_TRUE(seen.insert(name).second) << "two verbs named " << name;
    EXPECT_EQ(ControlVerbNamed(name), verb);
  }
  EXPECT_EQ(ControlVerbNamed("setbase"), std::nullopt);
  EXPECT_EQ(ControlVerbNamed(""), std::nullopt);
}

}  // namespace
}  // namespace rv3
