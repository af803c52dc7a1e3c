# Runs a runner with the command lines a user gets wrong or asks for help with, and checks it
# answers as command-line programs do: the help on stdout with status 0, a bad argument named,
# a folder that is no content pack refused before any window or frame.
#   cmake -DRUNNER=... -DNAME=<program name> -DWORK=... -P run_command_line.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/empty")
file(WRITE "${WORK}/a-file" "not a folder\n")

# expect(status stdout-regex stderr-regex args...)
function(expect expected_status out_regex err_regex)
  execute_process(COMMAND "${RUNNER}" ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 60)
  if(NOT status STREQUAL expected_status OR NOT out MATCHES "${out_regex}" OR NOT err MATCHES "${err_regex}")
    message(FATAL_ERROR "${NAME} ${ARGN}: status ${status} (expected ${expected_status})\n"
                        "stdout:\n${out}\nstderr:\n${err}")
  endif()
endfunction()

expect(0 "^usage: ${NAME} .*--res DIR.*--help" "^$" --help)
expect(0 "^usage: ${NAME} " "^$" --res "${WORK}/missing" -h)
expect(2 "^$" "^${NAME}: unknown argument --bogus\nusage: " --bogus)
expect(2 "^$" "^${NAME}: unknown argument stray\n" stray)
expect(2 "^$" "^${NAME}: --res needs a value\n" --res)
expect(2 "^$" "${NAME}: the resource folder .*/missing does not exist\n$"
       --res "${WORK}/missing" --writable "${WORK}/save")
expect(2 "^$" "${NAME}: the resource folder .*/empty holds no content pack \\(no csv/Stage01.csv\\)"
       --res "${WORK}/empty" --writable "${WORK}/save")
expect(2 "^$" "${NAME}: the resource folder .*/a-file is not a folder\n$" --res "${WORK}/a-file")
if(EXISTS "${WORK}/save")
  message(FATAL_ERROR "${NAME} wrote to its writable folder without a pack")
endif()
