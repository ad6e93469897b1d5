# Regenerates the solar-term table into the build folder and compares it
# byte for byte with the committed one.
#   cmake -DGENERATOR=... -DGENERATED=... -DCOMMITTED=... -P compare-table.cmake
foreach(var GENERATOR GENERATED COMMITTED)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "compare-table.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND "${GENERATOR}" "${GENERATED}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "velmo-solar-terms failed (${rc})")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${GENERATED}" "${COMMITTED}"
  RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR
    "The committed table ${COMMITTED} differs from the generator's output ${GENERATED}.\n"
    "Regenerate it with: velmo-solar-terms ${COMMITTED}")
endif()
message(STATUS "solar-term table is current: ${COMMITTED}")
