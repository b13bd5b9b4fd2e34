# The business library as the CMake package SuiteVarejo, for the suite's other
# programs: `find_package(SuiteVarejo)` and link SuiteVarejo::business or
# SuiteVarejo::registry. Everything here is the install component
# desenvolvimento; the program's own files are another component.
#
# What is public (docs/biblioteca.md): the headers of business/, registry/ and
# connection/ (the library's modules and the connection every program of the
# suite opens them on), the spreadsheet readers' entry point (its error is
# what the registry's imports throw), and every header they include,
# transitively; no other header is installed. The static libraries are the ones those
# headers' targets link, whatever their link interface requires.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(SUITE_VAREJO_LIBRARIES data ui connection products planilha_celulas spreadsheets business registry)
set(SUITE_VAREJO_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/suitevarejo)
set(SUITE_VAREJO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/SuiteVarejo)

# Their own folder keeps names like libdata.a out of the system's.
install(TARGETS ${SUITE_VAREJO_LIBRARIES} EXPORT SuiteVarejoTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}/suitevarejo COMPONENT desenvolvimento
  INCLUDES DESTINATION ${SUITE_VAREJO_INCLUDE_DIR})
install(EXPORT SuiteVarejoTargets NAMESPACE SuiteVarejo::
  DESTINATION ${SUITE_VAREJO_CMAKE_DIR} COMPONENT desenvolvimento)

# The headers are chosen when installing, so the choice follows the includes
# as they are then.
install(CODE "
  set(PUBLIC_HEADERS_SOURCE_DIR \"${PROJECT_SOURCE_DIR}/src\")
  set(PUBLIC_HEADERS_ENTRIES business/*.h registry/*.h connection/*.h spreadsheets/Planilha.h)
  set(PUBLIC_HEADERS_ALLOWED_FOLDERS data ui connection products spreadsheets business registry)
  set(PUBLIC_HEADERS_DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${SUITE_VAREJO_INCLUDE_DIR}\")
  include(\"${CMAKE_CURRENT_LIST_DIR}/InstallPublicHeaders.cmake\")
  " COMPONENT desenvolvimento)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/SuiteVarejoConfig.cmake.in
  ${PROJECT_BINARY_DIR}/SuiteVarejo/SuiteVarejoConfig.cmake
  INSTALL_DESTINATION ${SUITE_VAREJO_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/SuiteVarejo/SuiteVarejoConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/SuiteVarejo/SuiteVarejoConfig.cmake ${PROJECT_BINARY_DIR}/SuiteVarejo/SuiteVarejoConfigVersion.cmake
  DESTINATION ${SUITE_VAREJO_CMAKE_DIR} COMPONENT desenvolvimento)
