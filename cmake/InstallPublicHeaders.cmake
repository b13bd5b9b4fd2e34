# Installs the public headers: the entry headers (globbing patterns under the
# source folder) and every header they include as "folder/Name.h",
# transitively. An include that leaves
# the allowed folders fails the install: the package would not compile.
# Run from the install script with PUBLIC_HEADERS_SOURCE_DIR,
# PUBLIC_HEADERS_ENTRIES, PUBLIC_HEADERS_ALLOWED_FOLDERS and
# PUBLIC_HEADERS_DESTINATION set.
cmake_policy(VERSION 3.25)
set(pending)
foreach(pattern IN LISTS PUBLIC_HEADERS_ENTRIES)
  file(GLOB entries RELATIVE ${PUBLIC_HEADERS_SOURCE_DIR} ${PUBLIC_HEADERS_SOURCE_DIR}/${pattern})
  list(APPEND pending ${entries})
endforeach()

set(public)
while(pending)
  list(POP_FRONT pending header)
  if(header IN_LIST public)
    continue()
  endif()
  list(APPEND public ${header})
  file(STRINGS ${PUBLIC_HEADERS_SOURCE_DIR}/${header} includes REGEX "^#include \"[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
    string(REGEX REPLACE "/.*" "" folder "${included}")
    if(NOT folder IN_LIST PUBLIC_HEADERS_ALLOWED_FOLDERS OR NOT EXISTS ${PUBLIC_HEADERS_SOURCE_DIR}/${included})
      message(FATAL_ERROR "${header} includes ${included}, which is not part of the installed library")
    endif()
    list(APPEND pending ${included})
  endforeach()
endwhile()

list(SORT public)
foreach(header IN LISTS public)
  get_filename_component(folder ${header} DIRECTORY)
  file(INSTALL ${PUBLIC_HEADERS_SOURCE_DIR}/${header} DESTINATION ${PUBLIC_HEADERS_DESTINATION}/${folder})
endforeach()
