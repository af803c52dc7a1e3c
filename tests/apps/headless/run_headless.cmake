# Runs the headless runner as a user would and checks what it leaves behind.
#   cmake -DRUNNER=... -DRES=... -DWORK=... -DSCRIPTS=... -DCASE=<smoke|bad-script|missed-frame|stage1|story|first_minutes> -P run_headless.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

function(run expected_status)
  # In English whatever the machine's locale, so that the pictures and taps repeat.
  execute_process(COMMAND "${RUNNER}" --res "${RES}" --writable "${WORK}/save" --language en ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status STREQUAL expected_status)
    message(FATAL_ERROR "runner exited ${status}, expected ${expected_status}\n${out}\n${err}")
  endif()
  set(run_output "${out}" PARENT_SCOPE)
  set(run_errors "${err}" PARENT_SCOPE)
endfunction()

# A whole RGB PNG of the 640x1136 frame buffer.
function(check_frame_png path)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "no screenshot ${path}")
  endif()
  file(READ "${path}" header LIMIT 26 HEX)
  # Signature, IHDR length and tag, width 640, height 1136, depth 8, colour type 2 (RGB).
  if(NOT header STREQUAL "89504e470d0a1a0a0000000d4948445200000280000004700802")
    message(FATAL_ERROR "${path} is not a 640x1136 RGB PNG: ${header}")
  endif()
endfunction()

if(CASE STREQUAL "smoke")
  run(0 --frames 30 --script "${SCRIPTS}/smoke.script"
      --screenshot-every 10 "${WORK}/every" --screenshot-at 25 "${WORK}/at/25.png"
      --screenshot-at 30 "${WORK}/at/30.png")
  foreach(frame 000010 000020 000030)
    check_frame_png("${WORK}/every/frame-${frame}.png")
  endforeach()
  check_frame_png("${WORK}/at/25.png")
  check_frame_png("${WORK}/at/30.png")
  file(GLOB shots "${WORK}/every/*")
  list(LENGTH shots count)
  if(NOT count EQUAL 3)
    message(FATAL_ERROR "expected 3 periodic screenshots, found ${count}: ${shots}")
  endif()
  if(NOT run_output MATCHES "ran 30 frames")
    message(FATAL_ERROR "unexpected output: ${run_output}")
  endif()
elseif(CASE STREQUAL "bad-script")
  file(WRITE "${WORK}/bad.script" "# fine\n10 tap 1 1\n12 swipe 1 1\n")
  run(2 --frames 30 --script "${WORK}/bad.script" --screenshot-at 5 "${WORK}/never.png")
  if(NOT run_errors MATCHES "line 3: unknown event \"swipe\"")
    message(FATAL_ERROR "the error does not name the line: ${run_errors}")
  endif()
  if(EXISTS "${WORK}/never.png")
    message(FATAL_ERROR "a rejected script still ran the game")
  endif()
elseif(CASE STREQUAL "missed-frame")
  run(1 --frames 10 --screenshot-at 5 "${WORK}/5.png" --screenshot-at 11 "${WORK}/11.png")
  check_frame_png("${WORK}/5.png")
  if(NOT run_errors MATCHES "no screenshot .*11.png: frame 11 was not reached")
    message(FATAL_ERROR "the missed screenshot is not reported: ${run_errors}")
  endif()
elseif(CASE STREQUAL "stage1")
  # A new install from start-up: the notice, the first opening part-way and the loading screen
  # after it, at the frames the script's header names, each showing the scene's pictures (a
  # blank frame compresses to a few kilobytes).
  run(0 --frames 720 --script "${SCRIPTS}/stage1.txt" --screenshot-at 190 "${WORK}/notice.png"
      --screenshot-at 400 "${WORK}/opening.png" --screenshot-at 560 "${WORK}/loading.png")
  foreach(shot notice opening loading)
    check_frame_png("${WORK}/${shot}.png")
    file(SIZE "${WORK}/${shot}.png" bytes)
    if(bytes LESS 12000)
      message(FATAL_ERROR "${shot}.png looks blank: ${bytes} bytes")
    endif()
  endforeach()
  # The opening was left for the loading screen: it stored that later openings may be skipped.
  file(READ "${WORK}/save/settings.json" settings)
  if(NOT settings MATCHES "\"is_can_touch_to_start\" *: *true")
    message(FATAL_ERROR "the opening was not left\n${settings}\n${run_output}\n${run_errors}")
  endif()
elseif(CASE STREQUAL "story")
  # A new install on to the first story page and through its Enter, at the frames the script's
  # header names, each showing the scene's pictures.
  run(0 --frames 1700 --script "${SCRIPTS}/story.txt" --screenshot-at 1290 "${WORK}/map.png"
      --screenshot-at 1440 "${WORK}/story_page.png" --screenshot-at 1560 "${WORK}/story_enter.png")
  foreach(shot map story_page story_enter)
    check_frame_png("${WORK}/${shot}.png")
    file(SIZE "${WORK}/${shot}.png" bytes)
    if(bytes LESS 12000)
      message(FATAL_ERROR "${shot}.png looks blank: ${bytes} bytes")
    endif()
  endforeach()
elseif(CASE STREQUAL "first_minutes")
  # A new player's first minutes, as ./play.sh --headless plays them: a screenshot of every
  # screen on the way, at the frames the script's header names, each showing the screen's
  # pictures (a blank or single-colour frame compresses to about 12 kB, the sparest screen
  # here, the launch logo, to about 29 kB).
  set(screens 40:logo 190:notice 400:opening 560:loading 880:title 1290:map_tutorial 1440:story_page
              1980:stage_1 2160:stage_1_won 2820:map_reveal 3120:story_page_2 3540:picture 4080:stage_2
              4320:stage_2_won 4950:collection_tutorial 5460:collection_book)
  set(shot_args)
  foreach(screen ${screens})
    string(REPLACE ":" ";" parts "${screen}")
    list(GET parts 0 frame)
    list(GET parts 1 name)
    list(APPEND shot_args --screenshot-at ${frame} "${WORK}/${name}.png")
  endforeach()
  run(0 --frames 5500 --script "${SCRIPTS}/first_minutes.txt" ${shot_args})
  foreach(screen ${screens})
    string(REGEX REPLACE "^[0-9]+:" "" name "${screen}")
    check_frame_png("${WORK}/${name}.png")
    file(SIZE "${WORK}/${name}.png" bytes)
    if(bytes LESS 20000)
      message(FATAL_ERROR "${name}.png looks blank: ${bytes} bytes")
    endif()
  endforeach()
  # Both stages were entered from their story pages (each start counts a play).
  file(READ "${WORK}/save/settings.json" settings)
  if(NOT settings MATCHES "\"play_game_counts\" *: *2[^0-9]")
    message(FATAL_ERROR "the two stages were not both played\n${settings}\n${run_errors}")
  endif()
else()
  message(FATAL_ERROR "unknown CASE ${CASE}")
endif()
