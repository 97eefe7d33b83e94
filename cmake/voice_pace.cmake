# Speaks one voice line so that it fills the time the conductor talks for it.
#
#   cmake -DESPEAK=... -DSOX=... -DVOICE=en-gb+m3 -DSPEED=125 -DSLOWEST=100 -DPITCH=50
#         -DTEXT=line.txt -DWINDOW=9.5 -DOUTPUT=line.raw.wav -DWORK=dir -P voice_pace.cmake
#
# The line is spoken sentence by sentence at SPEED words a minute, with a breath between the
# sentences. When it comes out more than a little shorter than WINDOW seconds (0: no window),
# it is spoken again more slowly, down to SLOWEST, and what is still missing goes into longer
# pauses between the sentences (up to 1.5 s each). It is never spoken faster than SPEED: a line
# longer than its window keeps the language's pace. The lengths are the words' own, trimmed of
# espeak-ng's silence at both ends.
cmake_minimum_required(VERSION 3.20)

foreach(_v ESPEAK SOX VOICE SPEED SLOWEST PITCH TEXT WINDOW OUTPUT WORK)
  if(NOT DEFINED ${_v})
    message(FATAL_ERROR "voice_pace.cmake: -D${_v}=... is required")
  endif()
endforeach()

# Milliseconds, as CMake counts in whole numbers.
set(_breath 350)
set(_longest_pause 1500)
# The line ends this much before the window closes, with the build's pads around it.
set(_margin 400)

file(READ ${TEXT} _text)
string(STRIP "${_text}" _text)
# Sentences end at . ! or ? followed by a space.
string(REGEX REPLACE "([.!?]) +" "\\1\n" _split "${_text}")
string(REPLACE "\n" ";" _sentences "${_split}")
list(LENGTH _sentences _count)
file(MAKE_DIRECTORY ${WORK})

function(_duration_ms file out)
  execute_process(COMMAND ${SOX} --i -D ${file} OUTPUT_VARIABLE _d RESULT_VARIABLE _rc
    OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT _rc EQUAL 0 OR NOT _d MATCHES "^([0-9]+)\\.([0-9][0-9][0-9])")
    message(FATAL_ERROR "sox could not measure ${file}")
  endif()
  math(EXPR _ms "${CMAKE_MATCH_1} * 1000 + ${CMAKE_MATCH_2}")
  set(${out} ${_ms} PARENT_SCOPE)
endfunction()

# Speaks every sentence at `speed` into WORK/s<i>.wav, trimmed; the sum of their lengths.
function(_speak speed out)
  set(_total 0)
  set(_i 0)
  foreach(_s IN LISTS _sentences)
    file(WRITE ${WORK}/s${_i}.txt "${_s}\n")
    execute_process(COMMAND ${ESPEAK} -b 1 -v ${VOICE} -s ${speed} -p ${PITCH}
      -w ${WORK}/s${_i}.espeak.wav -f ${WORK}/s${_i}.txt RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "espeak-ng failed on ${TEXT}")
    endif()
    execute_process(COMMAND ${SOX} ${WORK}/s${_i}.espeak.wav ${WORK}/s${_i}.wav
      silence 1 0.02 0.5% reverse silence 1 0.02 0.5% reverse RESULT_VARIABLE _rc)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "sox failed on ${TEXT}")
    endif()
    _duration_ms(${WORK}/s${_i}.wav _ms)
    math(EXPR _total "${_total} + ${_ms}")
    math(EXPR _i "${_i} + 1")
  endforeach()
  set(${out} ${_total} PARENT_SCOPE)
endfunction()

string(REGEX MATCH "^[0-9]+(\\.[0-9])?" _w "${WINDOW}")
string(REPLACE "." "" _w10 "${_w}")
if(NOT _w MATCHES "\\.")
  set(_w10 "${_w}0")
endif()
math(EXPR _window "${_w10} * 100")
math(EXPR _gaps "${_count} - 1")

set(_speed ${SPEED})
_speak(${_speed} _speech)
math(EXPR _pauses "${_gaps} * ${_breath}")
math(EXPR _target "${_window} - ${_margin}")
math(EXPR _length "${_speech} + ${_pauses}")
set(_pause ${_breath})
if(_window GREATER 0 AND _length LESS _target)
  # Slower first: the words take what the breaths between them do not.
  math(EXPR _room "${_target} - ${_pauses}")
  math(EXPR _slower "${SPEED} * ${_speech} / ${_room}")
  if(_slower LESS SLOWEST)
    set(_slower ${SLOWEST})
  endif()
  if(_slower LESS SPEED)
    set(_speed ${_slower})
    _speak(${_speed} _speech)
  endif()
  # Then longer pauses between the sentences.
  if(_gaps GREATER 0)
    math(EXPR _pause "(${_target} - ${_speech}) / ${_gaps}")
    if(_pause LESS _breath)
      set(_pause ${_breath})
    elseif(_pause GREATER _longest_pause)
      set(_pause ${_longest_pause})
    endif()
  endif()
endif()

if(_count EQUAL 1)
  file(COPY_FILE ${WORK}/s0.wav ${OUTPUT})
else()
  # Silence at espeak-ng's own rate and format, so that sox can join the pieces.
  math(EXPR _ps "${_pause} / 1000")
  math(EXPR _pms "${_pause} % 1000")
  string(LENGTH "${_pms}" _len)
  if(_len EQUAL 1)
    set(_pms "00${_pms}")
  elseif(_len EQUAL 2)
    set(_pms "0${_pms}")
  endif()
  execute_process(COMMAND ${SOX} ${WORK}/s0.wav ${WORK}/pause.wav trim 0 0 pad ${_ps}.${_pms} 0
    RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "sox could not make a pause for ${TEXT}")
  endif()
  set(_parts ${WORK}/s0.wav)
  foreach(_i RANGE 1 ${_gaps})
    list(APPEND _parts ${WORK}/pause.wav ${WORK}/s${_i}.wav)
  endforeach()
  execute_process(COMMAND ${SOX} ${_parts} ${OUTPUT} RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "sox could not join the sentences of ${TEXT}")
  endif()
endif()
