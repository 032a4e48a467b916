// Driving the real tweak window on a virtual X display (virtual_display.h):
// where the window lies (xdotool), where its timeline panel says its parts
// lie (the log line the program writes under RV3_LOG_TIMELINE_LAYOUT), and
// the standard output of a shell command. The tests send their own events.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace rv3::testing {

// The standard output of a shell command.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

// The id of the window titled `title` on `display`; empty while there is none.
inline std::string WindowId(const std::string& display, const std::string& title) {
  const std::string ids = CommandOutput("DISPLAY=" + display + " xdotool search --name '" + title + "'");
  return ids.substr(0, ids.find('\n'));
}

// The window's place on the screen: X, Y, WIDTH, HEIGHT.
inline std::map<std::string, int> WindowGeometry(const std::string& display, const std::string& window) {
  std::map<std::string, int> values;
  std::istringstream lines(
      CommandOutput("DISPLAY=" + display + " xdotool getwindowgeometry --shell " + window));
  for (std::string line; std::getline(lines, line);) {
    const auto eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
  }
  return values;
}

// Where the timeline panel said its ruler, lanes, save button and the edited
// entry's start box lie: left, top, width, height in the window's pixels (the
// start box all zero while no entry is edited).
struct TimelinePanelPlaces {
  float ruler[4], lanes[4], save[4], start[4];

  static float CentreX(const float (&part)[4]) { return part[0] + part[2] / 2; }
  static float CentreY(const float (&part)[4]) { return part[1] + part[3] / 2; }
};

// The places the log reported last, if any.
inline std::optional<TimelinePanelPlaces> LastTimelinePlaces(const std::vector<std::string>& log) {
  for (auto line = log.rbegin(); line != log.rend(); ++line) {
    TimelinePanelPlaces p{};
    if (std::sscanf(line->c_str(),
                    "timeline layout: ruler %f %f %f %f lanes %f %f %f %f save %f %f %f %f start %f %f %f %f",
                    &p.ruler[0], &p.ruler[1], &p.ruler[2], &p.ruler[3], &p.lanes[0], &p.lanes[1], &p.lanes[2],
                    &p.lanes[3], &p.save[0], &p.save[1], &p.save[2], &p.save[3], &p.start[0], &p.start[1],
                    &p.start[2], &p.start[3]) == 16)
      return p;
  }
  return std::nullopt;
}

}  // namespace rv3::testing
