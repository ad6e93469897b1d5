# Regenerates the Swiss Ephemeris reference into the build folder and
# compares it byte for byte with the committed reference.json.
#   cmake -DGENERATOR=... -DGENERATED=... -DCOMMITTED=... -P compare.cmake
foreach(var GENERATOR GENERATED COMMITTED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compare.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND "${GENERATOR}" "${GENERATED}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "swe-positions failed (${rc})")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${GENERATED}" "${COMMITTED}"
  RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR
    "The committed reference ${COMMITTED} differs from the tool's output ${GENERATED}.\n"
    "Regenerate it with: swe-positions ${COMMITTED}")
endif()
message(STATUS "Swiss Ephemeris reference is current: ${COMMITTED}")
