# Runs a generator into the build folder and compares its output byte for
# byte with the committed file, so that a committed table or reference can
# never drift from the tool that writes it.
#   cmake -DGENERATOR=<tool> -DGENERATED=<build file> -DCOMMITTED=<source file>
#         -DTOOL=<tool name> -DWHAT=<what the file is> -P CompareGenerated.cmake
foreach(var GENERATOR GENERATED COMMITTED TOOL WHAT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CompareGenerated.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND "${GENERATOR}" "${GENERATED}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed (${rc})")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${GENERATED}" "${COMMITTED}"
  RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR
    "The committed ${WHAT} ${COMMITTED} differs from the output of ${TOOL} ${GENERATED}.\n"
    "Regenerate it with: ${TOOL} ${COMMITTED}")
endif()
message(STATUS "${WHAT} is current: ${COMMITTED}")
