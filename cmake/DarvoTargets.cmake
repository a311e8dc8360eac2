# darvo_install_public_headers(<headers...>)
# Installs the calling folder's public headers under include/darvo/<folder>. Headers
# named *_p.h are private to their folder and are not installed.
function(darvo_install_public_headers)
  set(_pub ${ARGN})
  list(FILTER _pub EXCLUDE REGEX "_p\\.h$")
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  install(FILES ${_pub} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/darvo/${_rel})
endfunction()

# darvo_set_install_rpath(<target>)
# The installed libraries sit side by side in one folder; $ORIGIN lets each find its
# siblings wherever the package is installed, without LD_LIBRARY_PATH.
function(darvo_set_install_rpath name)
  set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
endfunction()

# darvo_library(<name> <folder-relative-to-root>)
# Declares one layer library from every source file in the calling folder. Headers sit
# beside their sources and are included as "platform/gx/gx_tran.h" from the project root.
function(darvo_library name)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _srcs)
    # A layer that has only headers so far still makes a (empty) library to link.
    set(_empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${_empty} "")
    set(_srcs ${_empty})
  endif()
  add_library(${name} SHARED ${_srcs} ${_hdrs})
  set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  add_library(darvo::${name} ALIAS ${name})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/darvo>)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Werror -fno-semantic-interposition)
  # The public headers are C++20; hosts get the standard with the target.
  target_compile_features(${name} PUBLIC cxx_std_20)
  darvo_set_install_rpath(${name})
  darvo_install_public_headers(${_hdrs})
  set_property(GLOBAL APPEND PROPERTY DARVO_INSTALL_TARGETS ${name})
endfunction()

# darvo_test_folder(<libraries...>)
# One test executable per *_test.cpp file in the calling folder, registered with CTest.
function(darvo_test_folder)
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  file(GLOB _support CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support_*.cpp)
  file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" _prefix ${_rel})
  foreach(_src IN LISTS _tests)
    get_filename_component(_stem ${_src} NAME_WE)
    set(_exe ${_prefix}_${_stem})
    add_executable(${_exe} ${_src} ${_support})
    target_link_libraries(${_exe} PRIVATE ${ARGN} darvo_test_support GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${_exe}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "DARVO_TEST_OUTPUT=${PROJECT_BINARY_DIR}/test-output")
  endforeach()
endfunction()

# darvo_engine_folder(<name>)
# One engine folder (core/, entities/, view/ ...) as an object library whose objects go
# into the one shared engine library libdarvo.so. The engine's classes call each other
# across folders (a block asks its members for their boxes, the history rebuilds
# entities), so the folders are compiled separately but linked as one library.
function(darvo_engine_folder name)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB _hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT _srcs)
    set(_empty ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${_empty} "")
    set(_srcs ${_empty})
  endif()
  add_library(${name} OBJECT ${_srcs} ${_hdrs})
  target_include_directories(${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/darvo>)
  target_link_libraries(${name} PUBLIC ym_gx ym_image ym_win)
  target_compile_options(${name} PRIVATE -Wall -Wextra -Werror -fno-semantic-interposition)
  target_sources(darvo PRIVATE $<TARGET_OBJECTS:${name}>)
  darvo_install_public_headers(${_hdrs})
endfunction()
