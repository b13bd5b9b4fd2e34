# Installs the component desenvolvimento, and only it, into a fresh prefix.
include(${CMAKE_CURRENT_LIST_DIR}/PackageSteps.cmake)
file(REMOVE_RECURSE ${PREFIX})
run_step("cmake --install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --component desenvolvimento)
foreach(expected SuiteVarejoConfig.cmake Currency.h libbusiness.a libregistry.a)
  file(GLOB_RECURSE found ${PREFIX}/*/${expected})
  if(NOT found)
    message(FATAL_ERROR "the install left out ${expected}")
  endif()
endforeach()
# Internals stay out: the Firebird interface wrappers need headers no consumer has.
if(EXISTS ${PREFIX}/include/suitevarejo/data/FirebirdInterfaces.h)
  message(FATAL_ERROR "an implementation header was installed")
endif()
