// rv3 --web N OUT_DIR: publishes show N of the data folder as a web site
// that any static web host serves, with the prebuilt web player.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/program/command_line.h"

namespace rv3 {

struct PublishOutcome {
  std::string Error;   // not empty: nothing was written, and why
  std::string Report;  // what was written and how to try it
};

// Where the prebuilt player may be, in order: installed with the program
// (platform/system/program_places.h, web/ inside), the source checkout's
// build-web/, the install prefix.
std::vector<std::filesystem::path> WebPlayerCandidates();

PublishOutcome Publish(const WebRequest& request, const std::filesystem::path& showRoot,
                       const std::vector<std::filesystem::path>& playerCandidates);

}  // namespace rv3
