# Runs a runner with the command lines a user gets wrong or asks for help with, and checks it
# answers as command-line programs do: the help on stdout with status 0, a bad argument named,
# a folder that is no content pack, a writable folder it cannot use or one in use by another
# runner, or a script that is no file refused with status 2 before any window or frame.
#   cmake -DRUNNER=... -DNAME=<program name> -DRES=<built pack> -DWORK=...
#         -DCASE=<basic|writable|lock|script|language> -P run_command_line.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/empty")
file(WRITE "${WORK}/a-file" "not a folder\n")
set(headless FALSE)
if(NAME STREQUAL "colourblocks_headless")
  set(headless TRUE)
endif()

# expect(status stdout-regex stderr-regex args...)
function(expect expected_status out_regex err_regex)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT status STREQUAL expected_status OR NOT out MATCHES "${out_regex}" OR NOT err MATCHES "${err_regex}")
    message(FATAL_ERROR "${ARGN}: status ${status} (expected ${expected_status})\n"
                        "stdout:\n${out}\nstderr:\n${err}")
  endif()
  set(run_errors "${err}" PARENT_SCOPE)
endfunction()

if(CASE STREQUAL "basic")
  expect(0 "^usage: ${NAME} .*--res DIR.*--language.*--verbose.*--help" "^$" "${RUNNER}" --help)
  expect(0 "^usage: ${NAME} " "^$" "${RUNNER}" --res "${WORK}/missing" -h)
  expect(2 "^$" "^${NAME}: unknown argument --bogus\nusage: " "${RUNNER}" --bogus)
  expect(2 "^$" "^${NAME}: unknown argument stray\n" "${RUNNER}" stray)
  expect(2 "^$" "^${NAME}: --res needs a value\n" "${RUNNER}" --res)
  expect(2 "^$" "^${NAME}: --language is en, zh, ko or ja, not fr\n" "${RUNNER}" --language fr)
  expect(2 "^$" "${NAME}: the resource folder .*/missing does not exist\n$"
         "${RUNNER}" --res "${WORK}/missing" --writable "${WORK}/save")
  expect(2 "^$" "${NAME}: the resource folder .*/empty holds no content pack \\(no csv/Stage01.csv\\)"
         "${RUNNER}" --res "${WORK}/empty" --writable "${WORK}/save")
  expect(2 "^$" "${NAME}: the resource folder .*/a-file is not a folder\n$" "${RUNNER}" --res "${WORK}/a-file")
  if(EXISTS "${WORK}/save")
    message(FATAL_ERROR "${NAME} wrote to its writable folder without a pack")
  endif()
elseif(CASE STREQUAL "writable")
  # An empty folder name is no folder (it once meant ./writable); the others cannot hold saves.
  # Through a shell: a command of execute_process drops empty arguments.
  expect(2 "^$" "^${NAME}: --writable needs a value, not an empty one\nusage: "
         sh -c "\"$0\" --res \"$1\" --writable ''" "${RUNNER}" "${RES}")
  expect(2 "^$" "^${NAME}: cannot make the writable folder /dev/null/x: "
         "${RUNNER}" --res "${RES}" --writable /dev/null/x)
  expect(2 "^$" "^${NAME}: cannot make the writable folder .*/a-file/save: "
         "${RUNNER}" --res "${RES}" --writable "${WORK}/a-file/save")
elseif(CASE STREQUAL "lock")
  # Another runner's hold on the folder, as flock(1) takes it: the folder is refused.
  find_program(FLOCK flock REQUIRED)
  file(MAKE_DIRECTORY "${WORK}/held")
  expect(2 "^$" "^${NAME}: the writable folder .*/held is in use by another runner"
         "${FLOCK}" "${WORK}/held/runner.lock" "${RUNNER}" --res "${RES}" --writable "${WORK}/held")
elseif(CASE STREQUAL "script")
  # Read whole, /dev/zero never ends; a folder reads as nothing.
  expect(2 "^$" "^${NAME}: cannot read script /dev/zero: it is not a file\n$"
         "${RUNNER}" --res "${RES}" --writable "${WORK}/save" --script /dev/zero)
  expect(2 "^$" "^${NAME}: cannot read script .*/empty: it is not a file\n$"
         "${RUNNER}" --res "${RES}" --writable "${WORK}/save" --script "${WORK}/empty")
  expect(2 "^$" "^${NAME}: cannot read script .*/none: it does not exist\n$"
         "${RUNNER}" --res "${RES}" --writable "${WORK}/save" --script "${WORK}/none")
elseif(CASE STREQUAL "language")
  # The language is chosen before the window: the desktop runner says so on a display that
  # draws nowhere (status 3), the headless one plays a frame.
  if(headless)
    set(plays 0)
    set(run "${RUNNER}" --frames 1)
  else()
    set(plays 3)
    set(run "${RUNNER}")
  endif()
  set(env "${CMAKE_COMMAND}" -E env --unset=LANGUAGE --unset=LC_ALL --unset=LC_MESSAGES --unset=DISPLAY
      --unset=WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy)
  set(folders --res "${RES}" --writable "${WORK}/save")
  expect(${plays} "" "\\[runner\\] language ja \\(the system locale\\)\n"
         ${env} LANG=ja_JP.UTF-8 ${run} ${folders} --verbose)
  expect(${plays} "" "\\[runner\\] language ko \\(--language\\)\n"
         ${env} LANG=ja_JP.UTF-8 ${run} ${folders} --verbose --language ko)
  expect(${plays} "" "\\[runner\\] language en \\(the system locale\\)\n"
         ${env} LANG=fr_FR.UTF-8 ${run} ${folders} --verbose)
  # Without --verbose only warnings and errors: neither the choice nor the game's chatter.
  expect(${plays} "" "" ${env} LANG=ja_JP.UTF-8 ${run} ${folders})
  if(run_errors MATCHES "\\[runner\\]|\\[main\\]|\\[QuelmAdsMgr\\]")
    message(FATAL_ERROR "debug and info lines shown by default:\n${run_errors}")
  endif()
else()
  message(FATAL_ERROR "unknown CASE ${CASE}")
endif()
