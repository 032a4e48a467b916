// The log, the fatal stop and the orderly shutdown: the one way every run ends.
#include <cstdio>

#include "core/errors.h"
#include "engine/form1.h"

namespace rv3 {

void TForm1::LogLine(const std::string& text) {
  if (!LogFile.is_open()) return;
  LogFile << text << "\r\n";
  LogFile.flush();  // a crash or a killed process still leaves every step
}

void TForm1::LogNotice(const std::string& text) {
  LogLine(text);
  if (Log.NoticesToStandardError) std::fprintf(stderr, "rv3: %s\n", text.c_str());
}

void TForm1::FatalStop(const std::string& message) {
  LogLine("FATAL ERROR: " + message);
  host.ShowMessage(message, "Demo fuckup message...", MessageIcon::Warning);
  Shutdown();
  throw FatalStopped(message);
}

void TForm1::FatalStopFor(const std::string& cause, const std::string& message) {
  if (cause.empty()) FatalStop(message);
  // The host shows the cause with the message (on standard error too, for an
  // author command or in batch mode), so it is logged here and said there.
  LogLine(cause);
  LogLine("FATAL ERROR: " + message);
  host.ShowStopMessage(message, cause, "Demo fuckup message...");
  Shutdown();
  throw FatalStopped(message);
}

void TForm1::Shutdown() {
  if (ShutdownDone) return;
  ShutdownDone = true;
  Device.Release();
  if (Controls.FullScreen.Checked) host.Window().SetToolWindowBorder();
  const bool viewMusicOpen = TweakMusic != ViewMusic::Closed && TweakMusic != ViewMusic::Failed;
  if (Controls.Sound.Checked || viewMusicOpen) {
    host.Sound().BASS_Stop();
    host.Sound().BASS_Free();
  }
  FinishAudioIn();
  IdleHandlerInstalled = false;
  LogFile.close();
  TerminateRequested = true;
}

}  // namespace rv3
