# The Windows program (cross-built with cmake/mingw-w64-x86_64.cmake, see
# scripts/build_windows.sh): every library is linked statically, with what
# `pkg-config --static` names; Dear ImGui is compiled from its sources; the
# program carries a manifest that makes UTF-8 its code page.

# rv3's own main is the entry, in the console subsystem: no SDL2main, no
# -mwindows (a GUI program has no standard output for --help and --version).
add_compile_definitions(SDL_MAIN_HANDLED)
# M_PI and its kin, which glibc's <cmath> gives and mingw-w64's only on request.
add_compile_definitions(_USE_MATH_DEFINES)
foreach(lib SDL2 EPOXY SNDFILE AUBIO PNG FFMPEG)
  set(flags ${${lib}_STATIC_LDFLAGS})
  list(REMOVE_ITEM flags -lSDL2main -mwindows -lmingw32)
  set_property(TARGET PkgConfig::${lib} PROPERTY INTERFACE_LINK_LIBRARIES "${flags}")
  get_target_property(options PkgConfig::${lib} INTERFACE_COMPILE_OPTIONS)
  if(options)
    list(REMOVE_ITEM options -Dmain=SDL_main)
    set_property(TARGET PkgConfig::${lib} PROPERTY INTERFACE_COMPILE_OPTIONS "${options}")
  endif()
endforeach()

# Dear ImGui's core, from the source tree scripts/windows/build_libraries.sh
# keeps; its backends are found there too (src/CMakeLists.txt).
set(RV3_IMGUI_SOURCE $ENV{RV3_IMGUI_SOURCE} CACHE PATH "Dear ImGui's source folder (imgui.cpp, backends/)")
if(NOT EXISTS ${RV3_IMGUI_SOURCE}/imgui.cpp)
  message(FATAL_ERROR "Dear ImGui's sources were not found: set RV3_IMGUI_SOURCE")
endif()
add_library(rv3_imgui_core STATIC ${RV3_IMGUI_SOURCE}/imgui.cpp ${RV3_IMGUI_SOURCE}/imgui_draw.cpp
                                  ${RV3_IMGUI_SOURCE}/imgui_tables.cpp ${RV3_IMGUI_SOURCE}/imgui_widgets.cpp
                                  ${RV3_IMGUI_SOURCE}/imgui_demo.cpp)
target_include_directories(rv3_imgui_core PUBLIC ${RV3_IMGUI_SOURCE})
target_compile_options(rv3_imgui_core PRIVATE -w)
set_target_properties(rv3_imgui_core PROPERTIES UNITY_BUILD OFF)
add_library(PkgConfig::IMGUI ALIAS rv3_imgui_core)
set(IMGUI_BACKENDS ${RV3_IMGUI_SOURCE}/backends CACHE PATH "")
set(IMGUI_BACKEND_HEADERS ${RV3_IMGUI_SOURCE}/backends CACHE PATH "")

# --version names the libraries linked in that report no version at run
# time, as the build found them.
set(RV3_STATIC_LIBRARIES "")
foreach(module ogg vorbis flac opus x264 vpx aubio)
  pkg_check_modules(RV3_VERSION_${module} QUIET ${module})
  if(RV3_VERSION_${module}_FOUND)
    string(APPEND RV3_STATIC_LIBRARIES "${module} ${RV3_VERSION_${module}_VERSION},")
  endif()
endforeach()
add_compile_definitions(RV3_STATIC_LIBRARIES="${RV3_STATIC_LIBRARIES}")

enable_language(RC)
set(RV3_PROGRAM_RESOURCES ${PROJECT_SOURCE_DIR}/packaging/windows/rv3.rc)

# GoogleTest from Debian's sources of it (libgtest-dev), built for Windows,
# file by file as its own build expects.
function(rv3_windows_gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(CMAKE_UNITY_BUILD OFF)
  add_subdirectory(/usr/src/googletest ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
endfunction()

# The Windows build is a unity build (the windows preset), which roughly
# halves its compile. A file that includes windows.h (the *_windows.cpp
# ones) is compiled on its own, so that the header's macros (min, max,
# CreateFont, DrawText...) never reach the files after it in a batch.
function(rv3_windows_unity_apart dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    list(FILTER sources INCLUDE REGEX "_windows\\.cpp$")
    list(TRANSFORM sources PREPEND ${source_dir}/ REGEX "^[^/]")
    if(sources)
      set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    rv3_windows_unity_apart(${subdir})
  endforeach()
endfunction()
