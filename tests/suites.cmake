# Read by CTest with the tests of a program registered BY_SUITE (tests/CMakeLists.txt): one CTest test
# per GoogleTest suite, named "<suite>.*" after the filter it runs with. The suites are listed by the
# program itself, again only when the program is newer than the list.
#   vestrel_suites_program      the test program
#   vestrel_suites_list         where the list of its suites is kept
#   vestrel_suites_environment  one VAR=value for its tests, or nothing
if(NOT EXISTS "${vestrel_suites_program}")
  get_filename_component(name "${vestrel_suites_program}" NAME)
  add_test("${name}_NOT_BUILT" "${name}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${vestrel_suites_list}" OR "${vestrel_suites_program}" IS_NEWER_THAN "${vestrel_suites_list}")
  execute_process(COMMAND "${vestrel_suites_program}" --gtest_list_tests
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${vestrel_suites_program} --gtest_list_tests failed (${rc}):\n${listing}${errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites)
  foreach(line IN LISTS lines)
    # A suite's line is its name and a dot, maybe followed by "  # TypeParam = ..."; its tests are indented.
    if(line MATCHES "^([^ #]+)\\.( |$)" AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_|/DISABLED_")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(JOIN suites "\n" text)
  file(WRITE "${vestrel_suites_list}" "${text}\n")
endif()

file(STRINGS "${vestrel_suites_list}" suites)
foreach(suite IN LISTS suites)
  add_test("${suite}.*" "${vestrel_suites_program}" "--gtest_filter=${suite}.*")
  if(vestrel_suites_environment)
    set_tests_properties("${suite}.*" PROPERTIES ENVIRONMENT "${vestrel_suites_environment}")
  endif()
endforeach()
