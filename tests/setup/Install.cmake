# cmake --install --strip into a fresh prefix: the programs come stripped and
# still run, and the man pages name the installed args.pas under that prefix.
#
#   cmake -DBUILD_DIR=... -DWORK_DIR=... -P Install.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}" --strip
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

foreach(program tarnic vormelc)
  set(installed "${prefix}/bin/${program}")
  file(SIZE "${installed}" installedSize)
  file(SIZE "${BUILD_DIR}/${program}" builtSize)
  # The build keeps its debugging information; stripping takes away most of
  # the file.
  math(EXPR half "${builtSize} / 2")
  if(NOT installedSize LESS half)
    message(FATAL_ERROR "${installed} is not stripped: ${installedSize} bytes of ${builtSize}")
  endif()
  execute_process(COMMAND "${installed}" --version RESULT_VARIABLE result OUTPUT_VARIABLE output)
  if(NOT result EQUAL 0 OR NOT output MATCHES "Version")
    message(FATAL_ERROR "the installed ${program} does not run: ${result} ${output}")
  endif()
endforeach()

if(NOT EXISTS "${prefix}/share/vormel/args.pas")
  message(FATAL_ERROR "args.pas is not installed")
endif()
foreach(page tarnic.1 vormelc.1)
  file(READ "${prefix}/share/man/man1/${page}" text)
  if(text MATCHES "@[A-Z_]+@|/usr/local")
    message(FATAL_ERROR "${page} names a path that is not the installed one: ${CMAKE_MATCH_0}")
  endif()
endforeach()
file(READ "${prefix}/share/man/man1/vormelc.1" text)
string(FIND "${text}" "cp ${prefix}/share/vormel/args.pas ." at)
if(at LESS 0)
  message(FATAL_ERROR "vormelc.1 does not name ${prefix}/share/vormel/args.pas")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")
