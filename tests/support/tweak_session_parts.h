// A TweakSession over a TForm1 of the tweak fixture, in tweak mode, with a
// made-up beat grid published (no music is analysed): what the live control's
// tests drive.
#pragma once

#include <memory>

#include "support/tweak_fixture.h"
#include "tweak/tweak_session.h"

namespace rv3::testing {

inline std::unique_ptr<TweakSession> MakeTweakSession(TForm1& form1, TweakHost& tweakHost,
                                                      const TimelineBeats& beats) {
  auto session =
      std::make_unique<TweakSession>(TweakEngineParts{form1.Show,
                                                      form1.Clock,
                                                      form1.View,
                                                      form1.Random,
                                                      EngineCommands(form1),
                                                      {form1.Show, form1.Device, form1.Screen, form1,
                                                       form1.Controls.SceneSeqBox, form1.TerminateRequested},
                                                      {}},
                                     tweakHost, DataFolderWatch("data", 0));
  session->Music().PublishBeats(beats);
  return session;
}

}  // namespace rv3::testing
