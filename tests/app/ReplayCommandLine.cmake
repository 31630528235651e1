# The command line's replays, end to end: a seeded autopilot run recorded with --record replays
# with --replay to the checksum the recording printed, twice, and so does a recorded autoplay
# match; a foreign, a cut and an other-content replay are each refused with a non-zero exit
# code and one line saying why.
#   cmake -DHATARENA=<exe> -DCONTENT=<content dir> -DAUTOPILOT=<script> -DWORK=<scratch dir> -P ReplayCommandLine.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/data)
set(ENV{HATARENA_DATA_DIR} ${WORK}/data)
# RUNNER: the emulator command of a cross build, its words separated by "|"; empty natively.
string(REPLACE "|" ";" runner "${RUNNER}")
set(replay ${WORK}/walk_and_tap.rpl)

function(run_hatarena out_code out_text)
  execute_process(COMMAND ${runner} ${HATARENA} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_code} ${code} PARENT_SCOPE)
  set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

function(checksum_of text out)
  if(NOT text MATCHES "final state [^\n]*checksum ([0-9a-f]+)")
    message(FATAL_ERROR "no final state checksum in:\n${text}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

run_hatarena(code text --headless --content ${CONTENT} --frames 1200 --seed 3 --autopilot ${AUTOPILOT} --record ${replay})
if(NOT code EQUAL 0 OR NOT text MATCHES "recorded 1200 frames to")
  message(FATAL_ERROR "recording failed (${code}):\n${text}")
endif()
checksum_of("${text}" recorded)

foreach(round 1 2)
  run_hatarena(code text --content ${CONTENT} --replay ${replay})
  checksum_of("${text}" replayed)
  if(NOT code EQUAL 0 OR NOT replayed STREQUAL recorded OR NOT text MATCHES "replayed 1200 of 1200 frames"
     OR NOT text MATCHES "replaying [^\n]*walk_and_tap.rpl: seed 3, scene 0, saved level 0, 1200 frames")
    message(FATAL_ERROR "replay ${round} ended at ${replayed} (exit ${code}), the recording at ${recorded}:\n${text}")
  endif()
endforeach()

# Autoplay's touches go through the input system: a recorded autoplay match replays too.
run_hatarena(code text --headless --content ${CONTENT} --autoplay --levels 2..2 --seed 7 --record ${WORK}/autoplay.rpl)
checksum_of("${text}" recorded_autoplay)
run_hatarena(code text --content ${CONTENT} --replay ${WORK}/autoplay.rpl)
checksum_of("${text}" replayed_autoplay)
if(NOT code EQUAL 0 OR NOT replayed_autoplay STREQUAL recorded_autoplay)
  message(FATAL_ERROR "the autoplay replay ended at ${replayed_autoplay} (exit ${code}), its recording at ${recorded_autoplay}:\n${text}")
endif()

# Refusals: the file named, what is wrong, a non-zero exit, no frame played.
execute_process(COMMAND head -c 40 ${replay} OUTPUT_FILE ${WORK}/cut.rpl)
file(COPY ${CONTENT}/ DESTINATION ${WORK}/other-content)
file(APPEND ${WORK}/other-content/build.json " ")
set(cases
  "${AUTOPILOT}|${CONTENT}|: replay refused: not a replay file"
  "${WORK}/cut.rpl|${CONTENT}|cut.rpl: replay refused: cut short: its body has 16 of the"
  "${replay}|${WORK}/other-content|walk_and_tap.rpl: replay refused: recorded with other content")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 file)
  list(GET parts 1 content)
  list(GET parts 2 expected)
  run_hatarena(code text --content ${content} --replay ${file})
  if(code EQUAL 0 OR NOT text MATCHES "${expected}" OR text MATCHES "replayed")
    message(FATAL_ERROR "${file} with ${content}: expected a refusal \"${expected}\", got exit ${code}:\n${text}")
  endif()
endforeach()
message(STATUS "recorded and replayed at ${recorded}; refusals as expected")
