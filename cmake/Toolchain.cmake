# Language level, warnings, sanitizers and output folders, the same for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_OPTIMIZE_DEPENDENCIES ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

add_compile_options(
  -Wall -Wextra -Werror
  # Designated initialisers leave members at their defaults on purpose.
  -Wno-missing-field-initializers
  # GCC 12 reports both falsely inside the standard library's strings and optionals at -O2.
  -Wno-restrict -Wno-maybe-uninitialized
  -fno-semantic-interposition -fvisibility-inlines-hidden)
add_link_options(-fuse-ld=mold)
include_directories(${PROJECT_SOURCE_DIR})

option(QV_SANITIZE "Build with AddressSanitizer and UBSan" OFF)
if(QV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
else()
  # A library names every library that it needs, so that a symbol that nothing provides fails the
  # build rather than the program that loads it. The sanitizers' runtime is the program's.
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-z,defs")
  string(APPEND CMAKE_MODULE_LINKER_FLAGS " -Wl,-z,defs")
endif()

# qv_sanitizer_defaults(<library> <source in this folder>): compiles it into every program linking the
# library. The sanitizers take their defaults from the program only.
function(qv_sanitizer_defaults library source)
  if(QV_SANITIZE)
    set(is_program $<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>)
    target_sources(${library} INTERFACE $<${is_program}:${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${source}>)
    target_link_options(${library} INTERFACE $<${is_program}:-rdynamic>)
  endif()
endfunction()

# Paths are hashed relative to the checkout, so that all checkouts share one cache.
find_program(CCACHE ccache)
if(CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${CCACHE})
endif()
