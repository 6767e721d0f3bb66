# A target is made of every source below its folders, so adding a file needs no edit here.

include(GoogleTest)

function(qv_add_folder folder)
  file(GLOB list_file CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
  if(list_file)
    add_subdirectory(${folder})
  endif()
endfunction()

# qv_sources(<variable> <folder>...)
function(qv_sources variable)
  list(TRANSFORM ARGN APPEND "/*.cpp" OUTPUT_VARIABLE patterns)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# qv_library(<name> STATIC|SHARED FOLDERS <folder>... [PUBLIC <library>...] [PRIVATE <library>...])
function(qv_library name kind)
  cmake_parse_arguments(ARG "" "" "FOLDERS;PUBLIC;PRIVATE" ${ARGN})
  qv_sources(sources ${ARG_FOLDERS})
  add_library(${name} ${kind} ${sources})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# qv_test(<name> FOLDERS <folder>... [LIBRARIES <library>...] [PROGRAMS <target that it runs>...])
# Every test case runs in a process of its own and carries the label <name>.
function(qv_test name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;LIBRARIES;PROGRAMS" ${ARGN})
  qv_sources(sources ${ARG_FOLDERS})
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} test_main)
  if(ARG_PROGRAMS)
    add_dependencies(${name} ${ARG_PROGRAMS})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES LABELS ${name} TIMEOUT 240)
endfunction()
