# Install rules: headers (installed by each layer), libraries, an exported CMake package
# (find_package(darvo) gives darvo::<target>) and a pkg-config file.
include(CMakePackageConfigHelpers)
get_property(_targets GLOBAL PROPERTY DARVO_INSTALL_TARGETS)
install(TARGETS ${_targets} EXPORT darvoTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT darvoTargets NAMESPACE darvo:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/darvo)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/darvoConfig.cmake.in
  ${PROJECT_BINARY_DIR}/darvoConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/darvo)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/darvoConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/darvoConfig.cmake ${PROJECT_BINARY_DIR}/darvoConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/darvo)

# pkg-config lists the layers from the top down, so static linking resolves in order.
list(REVERSE _targets)
set(DARVO_PC_LIBS "")
foreach(_t IN LISTS _targets)
  string(APPEND DARVO_PC_LIBS " -l${_t}")
endforeach()
configure_file(${PROJECT_SOURCE_DIR}/cmake/darvo.pc.in ${PROJECT_BINARY_DIR}/darvo.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/darvo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
