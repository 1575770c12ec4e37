# Writes a ctest file that runs a GoogleTest program a few suites at a time: one test per group
# of SUITES_PER_TEST suites in the program's order, named <prefix><first suite>..<last suite> (a
# group of one is named after its suite), each a process of its own that runs the group's tests
# in their order. Run after every link of the program (cmake -P) with TEST_EXECUTABLE,
# TEST_PREFIX, TEST_TIMEOUT, SUITES_PER_TEST and CTEST_FILE set.
execute_process(COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${status}):\n${listing}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  # A suite's line starts in the first column and ends with its dot, followed for typed and
  # parameterised suites by a comment; its tests' lines are indented.
  if(line MATCHES "^([^ #][^ ]*)\\.")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()

set(script "")
list(LENGTH suites count)
set(first 0)
while(first LESS count)
  math(EXPR last "${first} + ${SUITES_PER_TEST} - 1")
  if(last GREATER_EQUAL count)
    math(EXPR last "${count} - 1")
  endif()
  set(filter "")
  foreach(index RANGE ${first} ${last})
    list(GET suites ${index} suite)
    if(filter)
      string(APPEND filter ":")
    endif()
    string(APPEND filter "${suite}.*")
  endforeach()
  list(GET suites ${first} name)
  if(last GREATER first)
    list(GET suites ${last} final)
    string(APPEND name "..${final}")
  endif()
  string(APPEND script
    "add_test([=[${TEST_PREFIX}${name}]=] [=[${TEST_EXECUTABLE}]=] [=[--gtest_filter=${filter}]=])\n"
    "set_tests_properties([=[${TEST_PREFIX}${name}]=] PROPERTIES TIMEOUT ${TEST_TIMEOUT})\n")
  math(EXPR first "${last} + 1")
endwhile()
file(WRITE "${CTEST_FILE}" "${script}")
