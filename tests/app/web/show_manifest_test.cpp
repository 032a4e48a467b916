// The show folder's manifest: what is written reads back the same, what it
// accepts, each refusal with the file, line and text that was wrong, and the
// one rule for a show's file names.
#include "app/web/show_manifest.h"

#include <gtest/gtest.h>

namespace rv3 {
namespace {

// Names with quotes, a space and a two-byte UTF-8 letter, and a size of 2^40 that needs more than
// 32 bits, must all come back equal; the recording named is one of the Files, since a recording
// outside them is refused.
TEST(ShowManifestTest, WhatIsWrittenReadsBackTheSame) {
  ShowManifest written;
  written.Sequence = 3;
  written.Files = {{"data/sceneseq0.txt", 1234},
                   {"data/a \"quoted\" name.ogg", 0},
                   {"data/t\xC3\xA9xture 0.bmp", uint64_t{1} << 40}};
  // All four pairings of an empty or set recording with an empty or filled player list go through
  // the same write and read.
  for (const char* recording : {"", "data/sceneseq0.txt"})
    for (const std::vector<std::string>& player :
         {std::vector<std::string>{}, std::vector<std::string>{"extra/font.txt", "index.html", "rv3.js"}}) {
      written.Recording = recording;
      written.PlayerFiles = player;
      ShowManifest read;
      ASSERT_EQ(ParseShowManifest(ShowManifestText(written), "manifest.json", read), "");
      EXPECT_EQ(read, written) << ShowManifestText(written);
    }
}

// The target starts with a sequence and a file, and reading the empty manifest clears both, so a
// read replaces the manifest rather than adding to it.
TEST(ShowManifestTest, AnEmptyShowReadsBackEmpty) {
  ShowManifest read;
  read.Sequence = 9;
  read.Files.push_back({"x", 1});
  ASSERT_EQ(ParseShowManifest(ShowManifestText({}), "manifest.json", read), "");
  EXPECT_EQ(read, ShowManifest{});
}

TEST(ShowManifestTest, ReadsFilesSizesAndSequence) {
  const std::string text =
      "{\"format\": 1, \"sequence\": 2,\n"
      " \"files\": [{\"name\": \"data/sceneseq0.txt\", \"size\": 1234},\n"
      "           {\"size\": 0, \"name\": \"data/sub/t\\u00e9xture 0.bmp\"}]}\n";
  ShowManifest m;
  ASSERT_EQ(ParseShowManifest(text, "show/manifest.json", m), "");
  EXPECT_EQ(m.Sequence, 2);
  ASSERT_EQ(m.Files.size(), 2u);
  EXPECT_EQ(m.Files[0].Name, "data/sceneseq0.txt");
  EXPECT_EQ(m.Files[0].Size, 1234u);
  EXPECT_EQ(m.Files[1].Name, "data/sub/t\xC3\xA9xture 0.bmp");
  EXPECT_EQ(m.Files[1].Size, 0u);
}

// A missing "sequence" sets 0 over the old 7, and an empty "files" list is accepted.
TEST(ShowManifestTest, SequenceDefaultsToZero) {
  ShowManifest m;
  m.Sequence = 7;
  ASSERT_EQ(ParseShowManifest("{\"format\":1,\"files\":[]}", "m.json", m), "");
  EXPECT_EQ(m.Sequence, 0);
  EXPECT_TRUE(m.Files.empty());
}

// The refused name leaves the earlier list in place, so the result is handed over only when the
// whole text is accepted.
TEST(ShowManifestTest, AFailedReadLeavesTheManifestAsItWas) {
  ShowManifest m;
  m.Files.push_back({"data/x", 1});
  EXPECT_NE(
      ParseShowManifest("{\"format\":1,\"files\":[{\"name\":\"/etc/passwd\",\"size\":1}]}", "m.json", m), "");
  ASSERT_EQ(m.Files.size(), 1u);
  EXPECT_EQ(m.Files[0].Name, "data/x");
}

// One refused text and the exact message expected, which begins with the file name given to
// ParseShowManifest and the line where the fault lies.
struct Refusal {
  const char* case_name;
  const char* text;
  const char* message;
};

void PrintTo(const Refusal& c, std::ostream* os) { *os << c.case_name << ": " << c.text; }

class ShowManifestRefusalTest : public ::testing::TestWithParam<Refusal> {};

// An empty message means success, so each case also proves that its text is refused.
TEST_P(ShowManifestRefusalTest, NamesTheFileLineAndProblem) {
  ShowManifest m;
  EXPECT_EQ(ParseShowManifest(GetParam().text, "show/manifest.json", m), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Manifests, ShowManifestRefusalTest,
    ::testing::Values(
        Refusal{"NotJson", "<html>", "show/manifest.json:1: unexpected character '<'"},
        Refusal{"Empty", "", "show/manifest.json:1: the text ends where a value was expected"},
        Refusal{"NotAnObject", "[1]", "show/manifest.json:1: the manifest is not a JSON object"},
        Refusal{"NoFormat", "{\"files\": []}", "show/manifest.json:1: no \"format\""},
        Refusal{"LaterFormat", "{\"format\": 2, \"files\": []}", "show/manifest.json:1: format 2 is not 1"},
        Refusal{"NoFiles", "{\"format\": 1}", "show/manifest.json:1: no \"files\" list"},
        Refusal{"BadSequence", "{\"format\": 1,\n\"sequence\": 255, \"files\": []}",
                "show/manifest.json:2: \"sequence\" must be a sequence number 0 to 254"},
        Refusal{"Absolute", "{\"format\": 1, \"files\": [\n{\"name\": \"/etc/passwd\", \"size\": 1}]}",
                "show/manifest.json:2: \"/etc/passwd\" is refused: an absolute file name"},
        Refusal{
            "ClimbsOut", "{\"format\": 1, \"files\": [\n\n{\"name\": \"data/../../x\", \"size\": 1}]}",
            "show/manifest.json:3: \"data/../../x\" is refused: a file name that climbs out of the show's "
            "folder"},
        Refusal{"Backslash", "{\"format\": 1, \"files\": [{\"name\": \"data\\\\x\", \"size\": 1}]}",
                "show/manifest.json:1: \"data\\x\" is refused: a file name with a backslash or a colon"},
        Refusal{"NoSize", "{\"format\": 1, \"files\": [{\"name\": \"a\"}]}",
                "show/manifest.json:1: \"a\" has no size in bytes"},
        Refusal{"NegativeSize", "{\"format\": 1, \"files\": [{\"name\": \"a\", \"size\": -1}]}",
                "show/manifest.json:1: \"a\" has no size in bytes"},
        Refusal{"FractionSize", "{\"format\": 1, \"files\": [{\"name\": \"a\", \"size\": 1.5}]}",
                "show/manifest.json:1: \"a\" has no size in bytes"},
        Refusal{
            "Twice",
            "{\"format\": 1, \"files\": [{\"name\": \"a\", \"size\": 1},\n{\"name\": \"a\", \"size\": 1}]}",
            "show/manifest.json:2: \"a\" is listed twice"},
        Refusal{"Unclosed", "{\"format\": 1, \"files\": [{\"name\": \"a",
                "show/manifest.json:1: a string is not closed"},
        Refusal{"TextAfter", "{\"format\": 1, \"files\": []} x",
                "show/manifest.json:1: text after the end of the document"},
        Refusal{"RecordingNotListed",
                "{\"format\": 1, \"files\": [{\"name\": \"a\", \"size\": 1}],\n\"recording\": \"../a\"}",
                "show/manifest.json:2: the recording \"../a\" is not among the \"files\""},
        Refusal{"RecordingNotAName", "{\"format\": 1, \"files\": [], \"recording\": 1}",
                "show/manifest.json:1: \"recording\" is not a file name"},
        Refusal{"PlayerNotAList", "{\"format\": 1, \"files\": [], \"player\": \"index.html\"}",
                "show/manifest.json:1: \"player\" is not a list of file names"},
        Refusal{"PlayerClimbsOut", "{\"format\": 1, \"files\": [],\n\"player\": [\"../index.html\"]}",
                "show/manifest.json:2: \"../index.html\" is refused: a file name that climbs out of the "
                "show's folder"}),
    [](const auto& info) { return std::string(info.param.case_name); });

// One name for ShowFileNameProblem and whether it passes; an empty problem text means accepted.
struct NameCase {
  const char* case_name;
  const char* name;
  bool accepted;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.case_name << ": '" << c.name << "'"; }

class ManifestNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ManifestNameTest, AcceptsOnlyNamesInsideTheFolder) {
  EXPECT_EQ(ShowFileNameProblem(GetParam().name).empty(), GetParam().accepted) << GetParam().name;
}

// ".." is refused only as a whole part, so "..music.ogg" passes; "." parts, empty parts from a
// double or trailing slash, colons, backslashes and control characters are each refused here.
INSTANTIATE_TEST_SUITE_P(
    Names, ManifestNameTest,
    ::testing::Values(NameCase{"Plain", "data/scene3.txt", true}, NameCase{"Deeper", "a/b/c.ogg", true},
                      NameCase{"DotsInAName", "data/..music.ogg", true}, NameCase{"Empty", "", false},
                      NameCase{"Absolute", "/data/x", false}, NameCase{"Parent", "..", false},
                      NameCase{"ParentLater", "data/../x", false},
                      NameCase{"TrailingParent", "data/..", false}, NameCase{"Dot", "./data/x", false},
                      NameCase{"DoubleSlash", "data//x", false}, NameCase{"TrailingSlash", "data/", false},
                      NameCase{"DriveLetter", "c:/x", false}, NameCase{"Backslash", "..\\x", false},
                      NameCase{"ControlCharacter", "data/a\nb", false}),
    [](const auto& info) { return std::string(info.param.case_name); });

// A name given to PlainShowFileName, with the tidied name it should yield.
struct PlainCase {
  const char* case_name;
  const char* name;
  const char* plain;  // "": refused
};

void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.case_name << ": '" << c.name << "'"; }

class PlainShowFileNameTest : public ::testing::TestWithParam<PlainCase> {};

// A name from a data file is tidied first, then held to the same rule as a
// manifest's names, since it goes into the manifest.
TEST_P(PlainShowFileNameTest, TidiesThenKeepsTheRule) {
  // The output starts filled so the test sees that a refusal empties it rather than leaving it as
  // it was.
  std::string plain = "left over";
  const std::string why = PlainShowFileName(GetParam().name, plain);
  EXPECT_EQ(plain, GetParam().plain);
  // The first character of the expected name decides: a non-empty expected name must come with no
  // reason, an empty one with some reason.
  EXPECT_EQ(why.empty(), *GetParam().plain != 0) << why;
}

// Tidying drops "." and empty parts and lets ".." cancel the part before it, so
// "data/../data/a.ogg" becomes "data/a.ogg"; a ".." with nothing left to cancel, as in
// "data/x/../../../etc/passwd", or a result that is the folder itself, as with "data/..", is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Names, PlainShowFileNameTest,
    ::testing::Values(PlainCase{"Plain", "data/a.ogg", "data/a.ogg"},
                      PlainCase{"DotInside", "data/./a.ogg", "data/a.ogg"},
                      PlainCase{"ClimbsAndComesBack", "data/../data/a.ogg", "data/a.ogg"},
                      PlainCase{"DoubleSlash", "data//a.ogg", "data/a.ogg"},
                      PlainCase{"Absolute", "/etc/passwd", ""}, PlainCase{"Parent", "../a.ogg", ""},
                      PlainCase{"ClimbsFarOut", "data/x/../../../etc/passwd", ""},
                      PlainCase{"TheFolderItself", "data/..", ""}, PlainCase{"Empty", "", ""},
                      PlainCase{"Colon", "data/a:b.ogg", ""}),
    [](const auto& info) { return std::string(info.param.case_name); });

}  // namespace
}  // namespace rv3
