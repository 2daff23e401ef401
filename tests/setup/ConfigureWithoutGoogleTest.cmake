# A fresh configure for the tests on a machine without GoogleTest stops at
# once, before any folder of the project is configured, and names the
# apt-get line that installs it; without the tests it needs no GoogleTest.
#
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCXX=... -P ConfigureWithoutGoogleTest.cmake
file(REMOVE_RECURSE "${WORK_DIR}")

function(configure name testing)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${WORK_DIR}/${name}" -G "${GENERATOR}"
            -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DBUILD_TESTING=${testing}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  set(result "${result}" PARENT_SCOPE)
  set(output "${output}${errors}" PARENT_SCOPE)
endfunction()

configure(tests ON)
if(result EQUAL 0)
  message(FATAL_ERROR "configuring for the tests without GoogleTest succeeded:\n${output}")
endif()
string(REGEX REPLACE "[ \n]+" " " words "${output}")
if(NOT words MATCHES "GoogleTest is not installed, and the tests need it. Install it with sudo apt-get install libgtest-dev libgmock-dev ")
  message(FATAL_ERROR "no install line for GoogleTest in:\n${output}")
endif()
if(EXISTS "${WORK_DIR}/tests/common" OR EXISTS "${WORK_DIR}/tests/programs")
  message(FATAL_ERROR "the project's folders were configured before the configure stopped")
endif()

configure(programs OFF)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring the programs alone needed GoogleTest:\n${output}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
