# Fails when the test executable holds a suite that has no ctest entry of its own (a suite
# its sources do not name the way tests/CMakeLists.txt reads them, say one made by a macro).
execute_process(COMMAND ${EXECUTABLE} --gtest_list_tests OUTPUT_VARIABLE listing
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed: ${result}")
endif()
string(REPLACE "," ";" SUITES "${SUITES}")
string(REPLACE "\n" ";" lines "${listing}")
set(missing)
foreach(line ${lines})
  # Suite lines start in the first column and end with a dot: "Suite." or "Instance/Suite."
  # (a parameterised suite may add "  # TypeParam = ...").
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.")
    string(REGEX REPLACE "^([A-Za-z0-9_]+/)?([A-Za-z0-9_]+)\\..*" "\\2" suite "${line}")
    list(FIND SUITES ${suite} at)
    if(at EQUAL -1)
      list(APPEND missing ${suite})
    endif()
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "suites without a ctest entry: ${missing}")
endif()
