// Finding the player, choosing the show's files, measuring the music of a
// show with reactions for the browser and writing the site.
#include "app/publish/publish_command.h"

#include <cstdio>
#include <stdexcept>
#include <system_error>

#include "app/publish/published_take.h"
#include "app/publish/show_files.h"
#include "app/publish/site_folder.h"
#include "engine/show_music.h"
#include "platform/system/program_places.h"
#include "platform/system/shell_word.h"
#include "scene/band_table_file.h"
#include "scene/data_file_names.h"
#include "scene/text_lines.h"

#ifndef RV3_SOURCE_WEB_PLAYER
// An empty default leaves the source checkout's player out of WebPlayerCandidates, which tests
// this text's first character.
#define RV3_SOURCE_WEB_PLAYER ""
#endif

namespace rv3 {
namespace fs = std::filesystem;

namespace {

// Decimal megabytes, one place after the point: 2,345,678 bytes print as 2.3 MB.
std::string Megabytes(uintmax_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / 1e6);
  return text;
}

// The analysis's notices, for the report; its other lines stay out of it.
class NoticeSink : public EngineSink {
 public:
  // Plain log lines are dropped and each notice becomes one line of Notices; a fatal stop becomes
  // a runtime_error that nothing here catches, so it passes out of Publish to its caller.
  void LogLine(const std::string&) override {}
  void LogNotice(const std::string& text) override { Notices += text + "\n"; }
  [[noreturn]] void FatalStop(const std::string& message) override { throw std::runtime_error(message); }
  std::string Notices;
};

// The browser measures no music: the bands and grid the reactions follow are
// measured here, as a show run measures them, and published as the
// sequence's band table. None for music that is missing or silent, where the
// reactions rest in the browser as they do here; `notes` says why.
std::vector<MadeFile> MeasuredBandTable(const fs::path& showRoot, int seq, const ShowFiles& show,
                                        std::string& notes) {
  // Only a show that draws a preset with a reactions side file gets a table; the others publish
  // without one.
  if (!show.Reacts) return {};
  const std::string musicFile = (showRoot / show.Music).string();
  NoticeSink sink;
  ShowMusic music = AnalyseShowMusic(musicFile, seq, sink, (showRoot / kDataFolder).string());
  notes += sink.Notices;
  std::string bytes;
  if (music.Bands.Frames.empty()) return {};
  // The music is read a second time only so that the table carries a stamp of the bytes it was
  // measured from.
  if (const int error = ReadTextFile(musicFile, bytes); error != 0) {
    notes += "no band table: the music file " + musicFile +
             " could not be read again: " + std::generic_category().message(error) + "\n";
    return {};
  }
  const MusicFileStamp stamp = StampOfMusic(bytes);
  // The table takes sequence 0's name whatever sequence was measured, since the site carries its
  // show as sequence 0.
  return {
      {BandTableFileName(kPublishedSequence), FormatBandTable({std::move(music.Bands), music.Bars}, stamp)}};
}

}  // namespace

std::vector<fs::path> WebPlayerCandidates() {
  std::vector<fs::path> candidates;
  // The order sets the preference: Publish takes the first folder that holds the player, so a
  // player beside the program beats the checkout's and the prefix's.
  if (const fs::path beside = DataBesideProgram(); !beside.empty()) candidates.push_back(beside / "web");
  if (*RV3_SOURCE_WEB_PLAYER) candidates.emplace_back(RV3_SOURCE_WEB_PLAYER);
  if (const fs::path installed = DataAtInstallPrefix(); !installed.empty())
    candidates.push_back(installed / "web");
  return candidates;
}

PublishOutcome Publish(const WebRequest& request, const fs::path& showRoot,
                       const std::vector<fs::path>& playerCandidates) {
  PublishOutcome outcome;
  const fs::path* player = nullptr;
  // Once a candidate holding all the player's files is found, later candidates are no longer
  // checked.
  for (const fs::path& candidate : playerCandidates)
    if (!player && IsPlayerFolder(candidate)) player = &candidate;
  if (!player) {
    std::string looked;
    for (const fs::path& candidate : playerCandidates)
      looked += (looked.empty() ? "" : ", ") + candidate.string();
    outcome.Error = "no prebuilt web player (index.html, rv3.js, rv3.wasm) in " + looked +
                    "; in a source checkout, build it with: bash scripts/build_web.sh";
    return outcome;
  }
  // Each step below returns at its first error, so nothing is written unless both the show's files
  // and the take resolve.
  ShowFiles show = ChooseShowFiles(showRoot, request.Seq);
  if (!show.Error.empty()) {
    outcome.Error = show.Error;
    return outcome;
  }
  const PublishedTake take = ChoosePublishedTake(showRoot, request.Seq, request.Live);
  if (!take.Error.empty()) {
    outcome.Error = take.Error;
    return outcome;
  }
  // The take joins the show's files, so WriteSite copies it like any other, and its published name
  // is also handed over as the manifest's recording.
  if (take.File) show.Files.push_back(*take.File);
  const std::string takeNote = take.File ? ", take " + std::to_string(take.Take) + " of its recording (" +
                                               std::to_string(take.Events) + " events)"
                                         : "";
  std::string notes;
  std::vector<MadeFile> made = MeasuredBandTable(showRoot, request.Seq, show, notes);
  // MeasuredBandTable returns at most one file, so made[0] is the band table.
  const std::string tableNote =
      made.empty() ? "" : ", the band table of its reactions (" + Megabytes(made[0].Bytes.size()) + ")";
  const SiteWritten site = WriteSite({*player, showRoot, show.Files, request.Folder, request.Replace,
                                      std::move(made), take.File ? take.File->Published : ""});
  if (!site.Error.empty()) {
    outcome.Error = site.Error;
    return outcome;
  }
  // A sequence other than 0 is noted as renamed, since the site always plays it as 0; the folder
  // is shell-quoted so the command can be pasted as it stands.
  outcome.Report = "wrote " + request.Folder + ": sequence " + std::to_string(request.Seq) + " of " +
                   (showRoot / kDataFolder).string() +
                   (request.Seq == kPublishedSequence ? "" : " (as the site's sequence 0)") + ", " +
                   std::to_string(show.Files.size()) + " show files" + takeNote + tableNote + ", " +
                   std::to_string(site.FileCount) + " files in all, " + Megabytes(site.Bytes) + "\n" + notes +
                   "Try it here:\n"
                   "  python3 -m http.server -d " +
                   ShellWord(request.Folder) +
                   " --bind 127.0.0.1 8000\n"
                   "  then open http://127.0.0.1:8000/ (or copy the folder to any static web host)\n";
  return outcome;
}

}  // namespace rv3
