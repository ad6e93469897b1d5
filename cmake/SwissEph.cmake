# Swiss Ephemeris (Debian libswe-dev) as the imported target velmo_swe, for
# the table generator and the test-only reference tools. Found through
# pkg-config where the package ships a .pc file, else by header and library.
include_guard(GLOBAL)

find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(VELMO_SWE QUIET IMPORTED_TARGET GLOBAL swe)
endif()

if(TARGET PkgConfig::VELMO_SWE)
  add_library(velmo_swe ALIAS PkgConfig::VELMO_SWE)
else()
  find_path(VELMO_SWE_INCLUDE_DIR swephexp.h)
  find_library(VELMO_SWE_LIBRARY swe)
  if(NOT VELMO_SWE_INCLUDE_DIR OR NOT VELMO_SWE_LIBRARY)
    message(FATAL_ERROR
      "Swiss Ephemeris (swephexp.h, libswe) not found: install the Debian package libswe-dev")
  endif()
  add_library(velmo_swe UNKNOWN IMPORTED GLOBAL)
  set_target_properties(velmo_swe PROPERTIES
    IMPORTED_LOCATION "${VELMO_SWE_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${VELMO_SWE_INCLUDE_DIR}")
  find_library(VELMO_LIBM m)
  if(VELMO_LIBM)
    set_property(TARGET velmo_swe APPEND PROPERTY INTERFACE_LINK_LIBRARIES "${VELMO_LIBM}")
  endif()
  set_property(TARGET velmo_swe APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${CMAKE_DL_LIBS})
endif()

# A build-time tool of ours on Swiss Ephemeris, built with the project's warnings.
function(velmo_swe_tool target)
  add_executable(${target} ${ARGN})
  target_compile_features(${target} PRIVATE cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  target_link_libraries(${target} PRIVATE velmo_swe)
  if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  endif()
endfunction()
