// Where the running program lives and where its installed data and the
// user's files go: beside the program's prefix and at the install prefix on
// POSIX systems, with the user's state under $XDG_STATE_HOME or $HOME
// (program_places_posix.cpp); beside rv3.exe and under %LOCALAPPDATA% or
// %USERPROFILE% on Windows (program_places_windows.cpp). Choosing among them
// is the application's business (app/program/data_folders.h).
#pragma once

#include <filesystem>
#include <string>

namespace rv3 {

// The running program's own file; empty where the system does not say.
std::filesystem::path ProgramFile();

// The folder of the data installed with the program, found from where the
// program lives: ../share/rv3 from it, or on Windows its own folder (the
// zip's layout). Empty where the program's place is unknown.
std::filesystem::path DataBesideProgram();

// The data folder of the prefix the program was built to be installed at
// (share/rv3); empty on Windows, where the program is unpacked anywhere.
std::filesystem::path DataAtInstallPrefix();

// The user's folder for a program's state ($XDG_STATE_HOME; %LOCALAPPDATA%),
// and their home folder ($HOME; %USERPROFILE%), as the environment gives
// them; empty when unset.
std::string UserStateHome();
std::string UserHome();

}  // namespace rv3
