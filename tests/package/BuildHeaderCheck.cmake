# Compiles every installed header on its own against the installed tree.
include(${CMAKE_CURRENT_LIST_DIR}/PackageSteps.cmake)
build_against_install(${CMAKE_CURRENT_LIST_DIR}/cabecalhos ${WORK_DIR}/cabecalhos-build)
