// rv3 --export end to end: the real program exports a short show and a real
// decoder reads the file back; frames are compared with --render-frame's
// pictures at the same times, the audio with the music, and every failure
// leaves nothing behind.
#include <gmock/gmock.h>

#include <cmath>
#include <set>

#include "support/bass_pulses.h"
#include "support/click_track.h"
#include "support/decoded_media.h"
#include "support/rv3_process.h"
#include "support/show_files.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"

namespace rv3::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The tone is half a second at 44.1 kHz, 22050 frames. The audio checks compare decoded samples
// with Tone(i) index by index, so the export must keep this rate.
constexpr int kToneRate = 44100;
constexpr double kToneHz = 440.0, kToneAmplitude = 0.5, kToneSeconds = 0.5;

// Sample i of the 440 Hz sine at amplitude 0.5; the same formula writes the WAV and checks the
// decoded audio.
double Tone(int i) { return kToneAmplitude * std::sin(2 * M_PI * kToneHz * i / kToneRate); }

// The tone on both channels, interleaved.
std::vector<float> ToneSamples() {
  std::vector<float> samples;
  // Each sample is inserted twice, left then right, so the buffer holds 2 x 22050 floats.
  for (int i = 0; i < int(kToneRate * kToneSeconds); ++i) samples.insert(samples.end(), 2, float(Tone(i)));
  return samples;
}

// The bundled data with a 2 s first sequence of three overlapping entries
// and a half-second tone as its music.
class ExportTest : public ::testing::Test {
 protected:
  ExportTest() {
    fs::copy(fs::path(RV3_SOURCE_DIR) / "data", dir.path() / "data", fs::copy_options::recursive);
    WriteSoundFile(dir.path() / "data/tone.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, kToneRate, 2,
                   ToneSamples());
    dir.Write("data/sceneseq0.txt",
              SequenceFile("export test", 2000, "8", "data/tone.wav",
                           {{0, 0, 2000}, {1, 50, 2000, "0,5"}, {2, 100, 250, "2", -50}}));
  }
  // Prepends --export 0 so each test passes only the output name and its options; sequence 0 is
  // the one the fixture rewrites.
  Rv3Result Export(std::vector<std::string> args) {
    args.insert(args.begin(), {"--export", "0"});
    return RunRv3(dir.path(), args);
  }
  // Renders one frame under a name built from its time and bit depth, so calls never collide. It
  // reads the frame back and removes the file, so Outputs() never sees the comparison frames.
  RgbPicture RenderFrame(uint32_t ms, const std::string& bits = "32") {
    const std::string file = "frame" + std::to_string(ms) + "-" + bits + ".png";
    const Rv3Result r = RunRv3(
        dir.path(), {"--render-frame", "0", std::to_string(ms), file, "--size", "160x120", "--bits", bits});
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(r.status, 0) << r.err;
    RgbPicture p = ReadPng((dir.path() / file).string());
    fs::remove(dir.path() / file);
    return p;
  }
  // The files of the test folder besides the data and what every run leaves.
  std::set<std::string> Outputs() const {
    std::set<std::string> names;
    // Walks the whole tree, so files inside a frames folder count as well as the folder itself.
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
      // rel.rfind(prefix, 0) == 0 tests for a prefix. Everything under data/ and every file whose
      // name starts with debug is skipped, along with rv3.out and rv3.err.
      const std::string rel = fs::relative(e.path(), dir.path()).string();
      // The logs: debug.txt, and the export's own debug-export.txt.
      if (rel.rfind("data", 0) == 0 || rel.rfind("debug", 0) == 0 || rel == "rv3.out" || rel == "rv3.err")
        continue;
      names.insert(rel);
    }
    return names;
  }
  TempDir dir;
};

TEST_F(ExportTest, Mp4HoldsTheRenderedFramesAndTheMusic) {
  // At 160x120 the bundled presets are detail in every pixel; a low rate
  // factor keeps the comparison about the frames, not the encoder's budget.
  const Rv3Result r =
      Export({"show.mp4", "--size", "160x120", "--fps", "25", "--to", "1000", "--quality", "10"});
  ASSERT_EQ(r.status, 0) << r.err;
  // --to 1000 at 25 fps gives frames at 0, 40, ..., 960 ms: 25 frames, because the range end is
  // not a frame.
  EXPECT_THAT(r.err, HasSubstr("100%  frame 25 of 25"));
  EXPECT_THAT(r.err, HasSubstr("rv3: exported 25 frames in "));
  // Only the finished file remains, with no partial or temporary file beside it.
  EXPECT_EQ(Outputs(), std::set<std::string>{"show.mp4"});

  const DecodedMedia m = DecodeMedia((dir.path() / "show.mp4").string());
  ASSERT_TRUE(m.opened);
  ASSERT_EQ(m.streams.size(), 2u);
  const DecodedStream& video = m.streams[0];
  const DecodedStream& audio = m.streams[1];
  ASSERT_EQ(video.type, AVMEDIA_TYPE_VIDEO);
  ASSERT_EQ(audio.type, AVMEDIA_TYPE_AUDIO);
  EXPECT_EQ(video.codec, "h264");
  EXPECT_EQ(audio.codec, "aac");
  // The video must open on a key frame so that a decoder can start at the first packet.
  EXPECT_TRUE(video.firstPacketKey);
  ASSERT_EQ(video.pictures.size(), 25u);
  // The video stream's length must match the range to a microsecond, while the container's
  // duration gets 50 ms of slack.
  EXPECT_NEAR(video.duration, 1.0, 1e-6);
  EXPECT_NEAR(m.duration, 1.0, 0.05);
  EXPECT_EQ(video.pictures[0].width, 160);
  EXPECT_EQ(video.pictures[0].height, 120);

  // Frame k is the picture at k * 40 ms.
  for (int k : {0, 3, 12, 24}) {
    // Frame k of a 25 fps export is the picture at k x 40 ms; for example, k = 12 is 480 ms. A
    // PSNR of 35 dB allows for encoder loss but not for a different frame.
    const RgbPicture expected = RenderFrame(uint32_t(k * 40));
    EXPECT_GE(Psnr(video.pictures[size_t(k)], expected), 35.0) << "frame " << k;
  }
  // Pictures that move: neighbouring frames differ, so the comparison above
  // would notice a frame off by one.
  EXPECT_LT(Psnr(video.pictures[12], video.pictures[13]), 35.0);

  // The tone, at the music's own rate, then silence after its half second.
  EXPECT_EQ(audio.sampleRate, kToneRate);
  // At least one second of samples, so the tail window up to 0.95 s can be indexed.
  ASSERT_GE(audio.left.size(), size_t(kToneRate));
  double error = 0, signal = 0;
  // The first 4410 samples (100 ms) are compared with the tone, and the squared error must stay
  // under 1% of the signal's energy.
  for (int i = 0; i < kToneRate / 10; ++i) {
    error += std::pow(audio.left[size_t(i)] - Tone(i), 2);
    signal += std::pow(Tone(i), 2);
  }
  EXPECT_LT(error / signal, 0.01) << "the first 100 ms do not match the music";
  double tail = 0;
  // The window runs from 0.6 s, 100 ms after the tone ends at 0.5 s, to 0.95 s, leaving a margin
  // after the cut.
  for (int i = int(0.6 * kToneRate); i < int(0.95 * kToneRate); ++i)
    tail = std::max(tail, double(std::abs(audio.left[size_t(i)])));
  EXPECT_LT(tail, 0.01) << "silence after the music's end";
}

TEST_F(ExportTest, PiecesStartOnKeyFramesAndJoinByStreamCopyAndWebmCarriesVp9AndOpus) {
  // 400 to 800 ms at 25 fps is ten frames, at 400, 440, ..., 760 ms.
  Rv3Result r = Export(
      {"piece.mkv", "--size", "160x120", "--fps", "25", "--from", "400", "--to", "800", "--quality", "10"});
  ASSERT_EQ(r.status, 0) << r.err;
  DecodedMedia m = DecodeMedia((dir.path() / "piece.mkv").string());
  ASSERT_EQ(m.streams.size(), 2u);
  // The piece must open on a key frame to be decoded, or joined, on its own.
  EXPECT_TRUE(m.streams[0].firstPacketKey);
  ASSERT_EQ(m.streams[0].pictures.size(), 10u);
  // The piece's first frame is the picture at 400 ms, not at 0.
  EXPECT_GE(Psnr(m.streams[0].pictures[0], RenderFrame(400)), 35.0);

  // The piece before it, and both read as one file through FFmpeg's concat
  // demuxer: every frame decodes, the second piece's as it does alone.
  r = Export({"first.mkv", "--size", "160x120", "--fps", "25", "--to", "400", "--quality", "10"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The concat demuxer's list file; its relative names are taken from the list's own folder.
  dir.Write("pieces.txt", "file 'first.mkv'\nfile 'piece.mkv'\n");
  const DecodedMedia joined = DecodeMedia((dir.path() / "pieces.txt").string(), "concat");
  ASSERT_TRUE(joined.opened);
  ASSERT_EQ(joined.streams.size(), 2u);
  // 10 + 10 frames: first.mkv covers 0 to 360 ms and the piece covers 400 to 760 ms.
  ASSERT_EQ(joined.streams[0].pictures.size(), 20u);
  // The joined stream must be bit-equal to the piece decoded alone, both at the seam (index 10)
  // and at the end (index 19).
  EXPECT_TRUE(joined.streams[0].pictures[10].rgb == m.streams[0].pictures[0].rgb);
  EXPECT_TRUE(joined.streams[0].pictures[19].rgb == m.streams[0].pictures[9].rgb);
  fs::remove(dir.path() / "pieces.txt");
  fs::remove(dir.path() / "first.mkv");

  // No --quality option here, because this check is only about the codecs and the frame count.
  r = Export({"show.webm", "--size", "160x120", "--fps", "25", "--to", "400"});
  ASSERT_EQ(r.status, 0) << r.err;
  m = DecodeMedia((dir.path() / "show.webm").string());
  ASSERT_EQ(m.streams.size(), 2u);
  EXPECT_EQ(m.streams[0].codec, "vp9");
  EXPECT_EQ(m.streams[1].codec, "opus");
  EXPECT_EQ(m.streams[0].pictures.size(), 10u);
  // Opus runs at 48 kHz, so the 44.1 kHz tone comes out at a different rate than in the MP4 export
  // above.
  EXPECT_EQ(m.streams[1].sampleRate, 48000);
}

TEST_F(ExportTest, TheEndingChoosesTheContainerInAnyLetterCase) {
  struct Case {
    std::string file, container, brand, video;
  };
  // container is the demuxer's format name list and brand is the file's major brand. Matroska
  // files carry no brand, so that field is empty.
  const Case cases[] = {
      {"show.Mkv", "matroska,webm", "", "h264"},
      {"show.MKV", "matroska,webm", "", "h264"},
      {"show.Mov", "mov,mp4,m4a,3gp,3g2,mj2", "qt  ", "h264"},
      {"show.MP4", "mov,mp4,m4a,3gp,3g2,mj2", "isom", "h264"},
      {"show.WebM", "matroska,webm", "", "vp9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // 120 ms at 25 fps is three frames, and music off leaves a single stream.
    const Rv3Result r = Export({c.file, "--size", "160x120", "--fps", "25", "--to", "120", "--music", "off"});
    ASSERT_EQ(r.status, 0) << r.err;
    const DecodedMedia m = DecodeMedia((dir.path() / c.file).string());
    ASSERT_TRUE(m.opened);
    EXPECT_EQ(m.container, c.container);
    EXPECT_EQ(m.brand, c.brand);
    ASSERT_EQ(m.streams.size(), 1u);
    EXPECT_EQ(m.streams[0].codec, c.video);
    fs::remove(dir.path() / c.file);
  }
}

// One way to get an export without audio: extra options, whether to swap the music for undecodable
// bytes, and the note that must appear exactly once.
struct SilentCase {
  const char* name;
  std::vector<std::string> extra;
  bool undecodableMusic;
  std::string note;
};

// Shows the case name and its options in gtest's output instead of a byte dump.
void PrintTo(const SilentCase& c, std::ostream* os) {
  *os << c.name << ": " << ::testing::PrintToString(c.extra);
}

class SilentExport : public ExportTest, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentExport, HasNoAudioStreamAndSaysWhyOnce) {
  // The sequence is rewritten so that its music line names a file whose bytes are not Ogg data.
  if (GetParam().undecodableMusic) {
    dir.Write("data/noise.ogg", "this is not an ogg file");
    dir.Write("data/sceneseq0.txt", SequenceFile("noise", 2000, "8", "data/noise.ogg", {{0, 0, 2000}}));
  }
  std::vector<std::string> args = {"quiet.mov", "--size", "160x120", "--fps", "25", "--to", "200"};
  args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
  const Rv3Result r = Export(args);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string& note = GetParam().note;
  EXPECT_NE(r.err.find(note), std::string::npos) << r.err;
  // find equals rfind only when the note occurs exactly once, given the check above that it occurs
  // at all.
  EXPECT_EQ(r.err.find(note), r.err.rfind(note)) << r.err;
  const DecodedMedia m = DecodeMedia((dir.path() / "quiet.mov").string());
  ASSERT_EQ(m.streams.size(), 1u);
  EXPECT_EQ(m.streams[0].type, AVMEDIA_TYPE_VIDEO);
  // 200 ms at 25 fps is five frames, at 0, 40, 80, 120 and 160 ms.
  EXPECT_EQ(m.streams[0].pictures.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SilentExport,
    ::testing::Values(
        SilentCase{"MusicOff", {"--music", "off"}, false, "rv3: music off: the video has no audio stream"},
        SilentCase{
            "MusicNotDecodable",
            {},
            true,
            "rv3: the show's music (data/noise.ogg) cannot be decoded: the video has no audio stream"}),
    [](const ::testing::TestParamInfo<SilentCase>& info) { return info.param.name; });

// The parameter is the --bits value, passed both to the export and to --render-frame.
class PngSequenceExport : public ExportTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(PngSequenceExport, EqualsRenderFramePixelForPixel) {
  fs::create_directory(dir.path() / "frames");
  // 200 to 280 ms at 25 fps is two frames, at 200 and 240 ms, numbered from 000 rather than from
  // the start time.
  const Rv3Result r = Export({"frames/%03d.png", "--size", "160x120", "--fps", "25", "--from", "200", "--to",
                              "280", "--bits", GetParam()});
  ASSERT_EQ(r.status, 0) << r.err;
  // The folder plus exactly two frames; a third file would mean the range end had been exported.
  EXPECT_EQ(Outputs(), (std::set<std::string>{"frames", "frames/000.png", "frames/001.png"}));
  for (int k : {0, 1}) {
    const RgbPicture exported = ReadPng((dir.path() / ("frames/00" + std::to_string(k) + ".png")).string());
    const RgbPicture rendered = RenderFrame(uint32_t(200 + 40 * k), GetParam());
    ASSERT_EQ(exported.width, 160);
    // Exact equality rather than PSNR, because a PNG sequence is lossless.
    EXPECT_TRUE(exported.rgb == rendered.rgb) << "frame " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(Bits, PngSequenceExport, ::testing::Values("16", "32"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           // The test names become Bits16 and Bits32.
                           return "Bits" + info.param;
                         });

// Every preset's background red follows the bass: an exported frame on a
// pulse and one after it differ, and each equals --render-frame's.
TEST_F(ExportTest, ReactionsDrawTheSameInAnExportAndInARenderedFrame) {
  // Replaces the tone with the mono float bass pulse track at its own rate, keeping the file name
  // the sequence already uses.
  WriteSoundFile(dir.path() / "data/tone.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, kBassPulseRate, 1,
                 BassPulses());
  // The same reaction file for presets 0, 1 and 2.
  for (int n : {0, 1, 2})
    dir.Write("data/scene" + std::to_string(n) + ".react.txt",
              Lines({"byte clear colour red", "bass", "200", "0", "100", "-----"}));
  fs::create_directory(dir.path() / "frames");
  const Rv3Result r =
      Export({"frames/%03d.png", "--size", "160x120", "--fps", "4", "--from", "1050", "--to", "1550"});
  ASSERT_EQ(r.status, 0) << r.err;
  const RgbPicture onPulse = ReadPng((dir.path() / "frames/000.png").string());
  const RgbPicture after = ReadPng((dir.path() / "frames/001.png").string());
  EXPECT_FALSE(onPulse.rgb == after.rgb) << "the bass moves nothing";
  EXPECT_TRUE(onPulse.rgb == RenderFrame(1050).rgb);
  EXPECT_TRUE(after.rgb == RenderFrame(1300).rgb);
}

// A live input's recording in place of the music: every preset's red
// flashes on the recording's clicks (at 500 and 1000 ms) and nowhere else,
// so beside the export that follows the music, a frame just after a click
// differs and one before or long after it does not.
TEST_F(ExportTest, ARecordingOfTheLiveInputMovesTheReactionsInPlaceOfTheMusic) {
  // The recording is written as mono floats at the click track's own rate.
  WriteSoundFile(dir.path() / "data/take.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, kClickTrackRate, 1,
                 MakeClickTrack(2, 0.5, 0.5).Samples);
  for (int n : {0, 1, 2})
    dir.Write("data/scene" + std::to_string(n) + ".react.txt",
              Lines({"byte clear colour red", "high onset", "200", "0", "30", "-----"}));
  // Separate folders, so the two exports' numbered frames never overwrite each other.
  for (const char* folder : {"live", "music"}) fs::create_directory(dir.path() / folder);
  // 400 to 1100 ms at 20 fps is 14 frames, with frame k at 400 + 50k ms.
  const std::vector<std::string> frames = {"--size", "160x120", "--fps", "20",
                                           "--from", "400",     "--to",  "1100"};
  // Only the live export gets --audio-from; the music export is the baseline each live frame is
  // compared with.
  std::vector<std::string> live = {"live/%03d.png", "--audio-from", "data/take.wav"},
                           music = {"music/%03d.png"};
  live.insert(live.end(), frames.begin(), frames.end());
  music.insert(music.end(), frames.begin(), frames.end());
  for (const auto& args : {live, music}) {
    const Rv3Result r = Export(args);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  struct Case {
    int frame;  // at 400 + 50 x frame ms
    bool flashes;
  };
  // Frames 3 (550 ms) and 13 (1050 ms) come 50 ms after the clicks. Frame 1 (450 ms) comes before
  // the first click, and frame 10 (900 ms) long after it.
  for (const Case c : {Case{1, false}, Case{3, true}, Case{10, false}, Case{13, true}}) {
    char name[16];
    std::snprintf(name, sizeof name, "/%03d.png", c.frame);
    const RgbPicture fromLive = ReadPng((dir.path() / "live").string() + name);
    const RgbPicture fromMusic = ReadPng((dir.path() / "music").string() + name);
    // Where nothing flashes, the two exports must be pixel-identical, so the recording changes
    // nothing but the reaction.
    EXPECT_EQ(fromLive.rgb != fromMusic.rgb, c.flashes) << "at " << 400 + 50 * c.frame << " ms";
  }
}

TEST_F(ExportTest, RenderFrameFromTheExportsStartGivesTheExportedFrame) {
  // Preset 0 under a red clear colour, with two shells: a shell is drawn
  // with the texture the frame before left bound, so each picture builds on
  // the one before it and the frame at 240 ms alone is not the export's sixth.
  std::string red = dir.Read("data/scene0.txt");
  // Replaces the first occurrence of one exact text. If the text is absent, it records a fatal
  // failure and leaves red unchanged. The texts include the file's CRLF line ends, so they match
  // only as written.
  const auto set = [&](const std::string& from, const std::string& to) {
    ASSERT_NE(red.find(from), std::string::npos) << from;
    red.replace(red.find(from), from.size(), to);
  };
  set("byte clear colour red\r\n0\r\n5\r\n0,0004\r\n40,0000\r\n",
      "byte clear colour red\r\n200\r\n0\r\n0\r\n0\r\n");
  set("byte shell count\r\n0\r\n", "byte shell count\r\n2\r\n");
  // Written as preset 7, which leaves preset 0 as it was.
  dir.Write("data/scene7.txt", red);
  dir.Write("data/sceneseq0.txt", SequenceFile("carried", 2000, "8", "data/tone.wav", {{7, 0, 2000}}));
  fs::create_directory(dir.path() / "frames");
  // 80 to 280 ms at 25 fps gives frames 0 to 4 at 80, 120, 160, 200 and 240 ms, so frames/4.png is
  // the picture at 240 ms.
  const Rv3Result r =
      Export({"frames/%d.png", "--size", "160x120", "--fps", "25", "--from", "80", "--to", "280"});
  ASSERT_EQ(r.status, 0) << r.err;
  const RgbPicture exported = ReadPng((dir.path() / "frames/4.png").string());
  ASSERT_EQ(exported.width, 160);

  // A plain render of 240 ms must differ from the export's frame; if it matched, the comparison
  // below would prove nothing.
  ASSERT_FALSE(RenderFrame(240).rgb == exported.rgb) << "the fixture no longer carries its picture";
  // With --from 80 and --fps 25, the render draws the same frames from 80 ms up to 240 ms as the
  // export, so it must end on the same picture.
  const Rv3Result rendered = RunRv3(dir.path(), {"--render-frame", "0", "240", "carried.png", "--size",
                                                 "160x120", "--from", "80", "--fps", "25"});
  ASSERT_EQ(rendered.status, 0) << rendered.err;
  EXPECT_TRUE(ReadPng((dir.path() / "carried.png").string()).rgb == exported.rgb);
}

TEST_F(ExportTest, AnAbandonedFrameShowsThePreviousPictureAgain) {
  // Preset 0 with a clear colour that swings past 32 bits, as an eighth
  // preset: the frames from 80 to 200 ms are abandoned, those at 40 and
  // 240 ms are not.
  std::string swinging = dir.Read("data/scene0.txt");
  // The exact text of the red clear colour in scene0.txt, CRLF line ends included.
  const std::string red = "byte clear colour red\r\n0\r\n5\r\n0,0004\r\n40,0000\r\n";
  ASSERT_NE(swinging.find(red), std::string::npos);
  swinging.replace(swinging.find(red), red.size(),
                   "byte clear colour red\r\n0\r\n1\r\n0,0100\r\n3000000000,0000\r\n");
  dir.Write("data/scene7.txt", swinging);
  dir.Write("data/sceneseq0.txt", SequenceFile("abandoned", 2000, "8", "data/tone.wav", {{7, 0, 2000}}));
  fs::create_directory(dir.path() / "frames");
  // 0 to 280 ms at 25 fps is seven frames, 0 to 240 ms in 40 ms steps.
  const Rv3Result r = Export({"frames/%d.png", "--size", "160x120", "--fps", "25", "--to", "280"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Named on standard error and in the export's own log.
  EXPECT_THAT(r.err, HasSubstr("rv3: frame abandoned: "));
  EXPECT_THAT(ReadWhole(dir.path() / "debug-export.txt"), HasSubstr("frame abandoned: "));
  std::vector<RgbPicture> frames;
  for (int k = 0; k < 7; ++k)
    frames.push_back(ReadPng((dir.path() / ("frames/" + std::to_string(k) + ".png")).string()));
  ASSERT_EQ(frames[1].width, 160);
  // Frames 2 to 5 (80 to 200 ms) are abandoned and must repeat frame 1 (40 ms) exactly.
  for (int k = 2; k <= 5; ++k) EXPECT_TRUE(frames[size_t(k)].rgb == frames[1].rgb) << "frame " << k;
  // Frame 6 (240 ms) is drawn anew, and frame 1 differs from frame 0, so the repeats are not just
  // a still picture.
  EXPECT_FALSE(frames[6].rgb == frames[1].rgb);
  EXPECT_FALSE(frames[1].rgb == frames[0].rgb);
}

// breakData, when set, damages the copied data before the run; message is a substring that the
// single error line must hold.
struct FailureCase {
  const char* name;
  std::vector<std::string> args;
  std::function<void(TempDir&)> breakData;
  std::string message;
  const char* encodersMissing = nullptr;  // FFmpeg's libraries built without these
};

void PrintTo(const FailureCase& c, std::ostream* os) {
  *os << c.name << ": " << ::testing::PrintToString(c.args);
}

class ExportFailure : public ExportTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ExportFailure, SaysWhyOnceAndLeavesNothing) {
  // An empty std::function is false, so cases without a data fault skip this step.
  if (GetParam().breakData) GetParam().breakData(dir);
  // The case's own options after the common ones, so that they count.
  std::vector<std::string> args = {GetParam().args[0], "--size", "160x120", "--fps", "25", "--to", "400"};
  args.insert(args.end(), GetParam().args.begin() + 1, GetParam().args.end());
  // --export 0 is added here by hand, because RunRv3 is called directly in order to pass the
  // environment.
  args.insert(args.begin(), {"--export", "0"});
  std::vector<std::pair<std::string, std::string>> env;
  // The encoder cases preload the shim and name the encoders it is to leave out.
  if (GetParam().encodersMissing)
    env = {{"LD_PRELOAD", RV3_ENCODERS_MISSING_SHIM},
           {"RV3_TEST_ENCODERS_MISSING", GetParam().encodersMissing}};
  const Rv3Result r = RunRv3(dir.path(), args, {}, env);
  EXPECT_EQ(r.status, 1);
  EXPECT_THAT(r.err, HasSubstr(GetParam().message));
  // Exactly one newline, so the reason is a single line and nothing else is printed.
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  // Nothing is left outside data/ and the logs, not even an empty or partial file.
  EXPECT_EQ(Outputs(), std::set<std::string>{});
}

// StartPastTheEnd starts at 2000 ms, the show's length itself. RecordingNotSound passes
// data/./scene0.txt, and the expected message names it data/scene0.txt.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportFailure,
    ::testing::Values(
        FailureCase{
            "UnknownEnding", {"show.avi"}, {}, "rv3: cannot export to show.avi: the name must end in"},
        FailureCase{"PngWithoutNumber", {"show.png"}, {}, "a PNG sequence needs one frame number"},
        FailureCase{
            "FolderMissing", {"no-such-folder/show.mp4"}, {}, "rv3: cannot write no-such-folder/show.mp4"},
        FailureCase{
            "PngFolderMissing", {"no-such-folder/%04d.png"}, {}, "rv3: cannot write no-such-folder/%04d.png"},
        FailureCase{
            "FolderIsAFile", {"data/scene0.txt/show.mp4"}, {}, "rv3: cannot write data/scene0.txt/show.mp4"},
        FailureCase{"OddSize", {"show.mp4", "--size", "161x121"}, {}, "width and height must be even"},
        FailureCase{"RangePastTheEnd",
                    {"show.mp4", "--from", "1500", "--to", "2500"},
                    {},
                    "the show ends at 2000 ms"},
        FailureCase{"StartPastTheEnd",
                    {"show.mp4", "--from", "2000", "--to", "2100"},
                    {},
                    "the show ends at 2000 ms"},
        FailureCase{"DataFatalStop",
                    {"show.mp4"},
                    [](TempDir& d) { fs::remove(d.path() / "data/texture0.bmp"); },
                    "Loading Error: no textures found!"},
        FailureCase{"RecordingOutsideTheShow",
                    {"show.mp4", "--audio-from", "../take.wav"},
                    {},
                    "rv3: --audio-from ../take.wav is not a file inside the show's folder: a file name that "
                    "climbs out of the show's folder"},
        FailureCase{
            "RecordingAbsolute",
            {"show.mp4", "--audio-from", "/tmp/take.wav"},
            {},
            "rv3: --audio-from /tmp/take.wav is not a file inside the show's folder: an absolute file "
            "name"},
        FailureCase{"RecordingNotSound",
                    {"show.mp4", "--audio-from", "data/./scene0.txt"},
                    {},
                    "the recorded audio input cannot be followed: data/scene0.txt cannot be decoded"},
        FailureCase{"NoH264Encoder",
                    {"show.mp4"},
                    {},
                    "rv3: cannot export to show.mp4: the FFmpeg libraries have no H.264 encoder (libx264)",
                    "libx264"},
        FailureCase{"NoOpusEncoder",
                    {"show.webm"},
                    {},
                    "rv3: cannot export to show.webm: the FFmpeg libraries have no Opus encoder (libopus)",
                    "libopus"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST_F(ExportTest, CtrlCStopsCleanlyAndLeavesNoFile) {
  // The whole bundled show at a size that takes far longer than the wait.
  dir.Write("data/sceneseq0.txt", SequenceFile("long", 600000, "8", "data/tone.wav", {{0, 0, 600000}}));
  // Well into the export: the hidden partial file beside long.mp4 has grown
  // past its header.
  const auto partialSize = [&] {
    // Takes the largest file named .long.mp4.rv3-... .partial; the error_code overload keeps a
    // file removed mid-walk from throwing.
    std::uintmax_t size = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
      const std::string name = e.path().filename().string();
      std::error_code ignored;
      if (name.rfind(".long.mp4.rv3-", 0) == 0 && name.ends_with(".partial"))
        size = std::max(size, fs::file_size(e.path(), ignored));
    }
    return size;
  };
  // header is the first non-zero size seen, and grown turns true once the file is larger than
  // that.
  std::uintmax_t header = 0;
  bool grown = false;
  // 600000 ms at 25 fps is 15000 frames at 320x240.
  const Rv3Result r = RunRv3(
      dir.path(), {"--export", "0", "long.mp4", "--size", "320x240", "--fps", "25"},
      [&](const std::vector<std::string>&) {
        const std::uintmax_t size = partialSize();
        if (!header) header = size;
        grown = header && size > header;
        return grown;
      },
      {}, SIGINT);
  // If grown is false, the export ended before the file grew, and the status below would say
  // nothing about Ctrl-C.
  ASSERT_TRUE(grown) << "no partial file grew before the export ended: " << r.err;
  // 130 is 128 plus SIGINT's number 2, the usual exit status of a process stopped by Ctrl-C.
  EXPECT_EQ(r.status, 130) << r.err;
  EXPECT_THAT(r.err, HasSubstr("rv3: export stopped; long.mp4 is not written"));
  EXPECT_EQ(Outputs(), std::set<std::string>{});

  // --render-frame drawing the frames of ten minutes before its own, which
  // writes nothing before the last.
  bool started = false;
  // Time is counted from before the launch, so the condition below needs both 'start timing' in
  // the log and more than 1.5 s since launch.
  const auto t1 = std::chrono::steady_clock::now();
  // A frame at 599000 ms with --from 0 at 25 fps means drawing 14975 frames before it.
  const Rv3Result frame = RunRv3(
      dir.path(),
      {"--render-frame", "0", "599000", "late.png", "--size", "160x120", "--from", "0", "--fps", "25"},
      [&](const std::vector<std::string>&) {
        const std::vector<std::string> log = LogLines(dir.path() / "debug-render-frame.txt");
        // started latches: once the log has shown 'start timing', it stays true.
        started = started || std::find(log.begin(), log.end(), "start timing") != log.end();
        return started && std::chrono::steady_clock::now() - t1 > std::chrono::milliseconds(1500);
      },
      {}, SIGINT);
  EXPECT_EQ(frame.status, 130) << frame.err;
  EXPECT_THAT(frame.err, HasSubstr("rv3: --render-frame stopped; late.png is not written"));
  EXPECT_EQ(Outputs(), std::set<std::string>{});
}

}  // namespace
}  // namespace rv3::testing
