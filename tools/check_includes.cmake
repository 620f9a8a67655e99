# Checks that every project include in the given source folders is written
# from the top of the tree ("device/model.hpp"). The layers are kept apart by
# each library's include roots; an include written relative to the including
# file ("../shell/app.hpp", or "ui/register_editor.hpp" from editor/) would be
# found beside that file and bypass them. The curses headers sit on the system
# include path, which no include root can hide, so the check also keeps them
# to the terminal backend (screen/backend/terminal*).
#
#   cmake -DROOT=<source dir> -DDIRS="device;screen;..." [-DSTAMP=<file>] -P check_includes.cmake
cmake_minimum_required(VERSION 3.25)

set(tops)
foreach(d IN LISTS DIRS)
  string(REGEX REPLACE "/.*" "" top "${d}")
  list(APPEND tops "${top}")
endforeach()
list(REMOVE_DUPLICATES tops)

set(faults)
foreach(d IN LISTS DIRS)
  file(GLOB files "${ROOT}/${d}/*.cpp" "${ROOT}/${d}/*.hpp")
  foreach(f IN LISTS files)
    file(RELATIVE_PATH rel "${ROOT}" "${f}")
    if(NOT rel MATCHES "^screen/backend/terminal[^/]*$")
      file(STRINGS "${f}" curses REGEX "^[ \t]*#[ \t]*include[ \t]*<(n?curses|ncursesw/|term\\.h)")
      foreach(line IN LISTS curses)
        string(STRIP "${line}" line)
        list(APPEND faults "  ${rel}: ${line} (only the terminal backend uses curses)")
      endforeach()
    endif()
    file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" path "${line}")
      string(REGEX REPLACE "/.*" "" first "${path}")
      if(NOT path MATCHES "/" OR path MATCHES "(^|/)\\.\\.?/" OR NOT first IN_LIST tops)
        list(APPEND faults "  ${rel}: #include \"${path}\"")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR
    "Includes must name the header from the top of the source tree "
    "(and only the terminal backend includes curses):\n${text}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
