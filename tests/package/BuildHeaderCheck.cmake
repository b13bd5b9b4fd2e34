# Compiles every installed header on its own against the installed tree, in
# parallel. The build folder is kept between runs: the install keeps each
# header's time stamp, so only a header that changed is compiled again, and a
# fresh folder's compiles come from ccache.
include(${CMAKE_CURRENT_LIST_DIR}/PackageSteps.cmake)
set(binary ${WORK_DIR}/cabecalhos-build)
build_against_install(${CMAKE_CURRENT_LIST_DIR}/cabecalhos ${binary})

set(include_dir ${PREFIX}/include/suitevarejo)
file(GLOB_RECURSE headers RELATIVE ${include_dir} ${include_dir}/*.h)
foreach(header IN LISTS headers)
  if(NOT EXISTS ${binary}/CMakeFiles/cabecalhos.dir/cabecalhos/${header}.cpp.o)
    message(FATAL_ERROR "${header} was installed but not compiled alone")
  endif()
endforeach()
list(LENGTH headers count)
message("Compiled ${count} installed headers alone.")
