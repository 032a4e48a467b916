# Writes rv3's man page (section 1) from what `rv3 --help` prints, so the two
# never disagree. Called at build time with -DRV3=<program> -DVERSION=<v>
# -DDATADIR=<installed show> -DOUT=<file>.
execute_process(COMMAND ${RV3} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${RV3} --help failed (${status})")
endif()
# roff: a backslash is written \e, and a line that begins with a dot or an
# apostrophe would be read as a request.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
file(WRITE ${OUT}
  ".TH RV3 1 \"\" \"rv3 ${VERSION}\" \"User Commands\"\n"
  ".SH NAME\n"
  "rv3 \\- real-time 3-D demo engine: plays a show of plain-text scene data\n"
  ".SH DESCRIPTION\n"
  ".nf\n"
  "${help}"
  ".fi\n"
  ".SH FILES\n"
  ".TP\n"
  ".I data/\n"
  "the show: scene presets, parameter borders, sequences, timing events, textures, music\n"
  ".TP\n"
  ".I ${DATADIR}/data/\n"
  "the show installed with rv3, played when the working folder holds no data/\n"
  ".TP\n"
  ".I ${DATADIR}/web/\n"
  "the prebuilt web player that rv3 --web copies into a site\n"
  ".TP\n"
  ".I debug.txt\n"
  "the log of the last show or tweak session\n"
  ".TP\n"
  ".I debug-render-frame.txt, debug-export.txt\n"
  "the logs of the last --render-frame and --export\n")
