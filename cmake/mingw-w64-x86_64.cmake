# Cross-building for 64-bit Windows with Debian's mingw-w64 GCC, the variant
# with POSIX threads (std::thread and std::mutex need it). The libraries the
# program links are found through pkg-config (scripts/build_windows.sh points
# it at the cross-built ones); programs built here run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(RV3_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RV3_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RV3_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${RV3_MINGW}-windres)

list(APPEND CMAKE_FIND_ROOT_PATH /usr/${RV3_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One file with no DLLs beside it: the C and C++ runtimes and winpthread are
# linked in (Wine and Windows stop a program whose DLLs are missing without
# a word on the console).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest and the build's own steps run the programs through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine_run.sh)
