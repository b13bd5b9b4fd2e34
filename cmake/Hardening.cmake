# The distribution's hardening flags, as its own packages are built: the
# program is packaged from this build, so every object it links gets them.
# Only the hardening itself is taken: the optimisation and debug flags follow
# the build type, and the source path map (for reproducible packages) would
# make each clone compile anew.
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  return()
endif()

function(hardening_flags kind out)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^(-g|-O[0-9s]?|-ffile-prefix-map=.*|-fdebug-prefix-map=.*)$")
  set(${out} ${flags} PARENT_SCOPE)
endfunction()

hardening_flags(CPPFLAGS cppflags)
hardening_flags(CXXFLAGS cxxflags)
hardening_flags(LDFLAGS ldflags)
# The checked functions need the optimiser; without it the compiler only warns.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(FILTER cppflags EXCLUDE REGEX "^-D_FORTIFY_SOURCE")
endif()
add_compile_options(${cppflags} ${cxxflags})
add_link_options(${ldflags})
message(STATUS "Hardening: ${cppflags} ${cxxflags} ${ldflags}")
