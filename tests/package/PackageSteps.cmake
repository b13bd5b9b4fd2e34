# Steps shared by the package tests, run with cmake -P.
set(PREFIX ${WORK_DIR}/prefixo)

function(run_step what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${output}")
  endif()
  set(step_output "${output}" PARENT_SCOPE)
endfunction()

# Configures and builds the project at source into binary against the
# installed package only, then checks that no compile or link reached into
# this repository's sources or libraries. A binary folder left by an earlier
# run is configured again and built incrementally.
function(build_against_install source binary)
  set(launcher)
  if(LAUNCHER)
    set(launcher -DCMAKE_CXX_COMPILER_LAUNCHER=${LAUNCHER})
  endif()
  run_step("configuring ${source}" ${CMAKE_COMMAND} -S ${source} -B ${binary} -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} ${launcher} -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
  run_step("building ${source}" ${CMAKE_COMMAND} --build ${binary})
  foreach(file ${binary}/compile_commands.json ${binary}/build.ninja)
    file(READ ${file} text)
    foreach(forbidden ${SOURCE_DIR}/src/ ${BUILD_DIR}/src/)
      string(FIND "${text}" "${forbidden}" at)
      if(NOT at EQUAL -1)
        message(FATAL_ERROR "${file} reaches into ${forbidden}, outside the installed package")
      endif()
    endforeach()
  endforeach()
endfunction()
