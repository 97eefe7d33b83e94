# Helpers shared by the sound recipes in this folder.
#
# A recipe is a CMake script run by the asset build as
#   cmake -DSOX=<sox program> -DOUT=<target .wav> -DWORK=<scratch folder> -P <recipe>.cmake
# It includes this file, makes its sound from sox steps inside WORK and ends with
# finish_sound(), which writes OUT as a 48 kHz mono 16-bit WAV. Files whose name starts with
# an underscore are helpers, not sounds.

foreach(_arg SOX OUT WORK)
  if(NOT ${_arg})
    message(FATAL_ERROR "sound recipe: -D${_arg}=... is required")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Every intermediate file is 48 kHz mono, 32-bit float, so steps lose nothing.
set(RATE 48000)
set(RAW -r ${RATE} -c 1 -b 32 -e floating-point)

# sox(<arguments>...): runs sox in repeatable mode (fixed noise and dither seed, so a
# rebuild gives the same bytes). Fails the recipe on an error or when sox reports clipping.
function(sox)
  execute_process(COMMAND "${SOX}" -R -V2 ${ARGN}
    WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE _rc ERROR_VARIABLE _err)
  string(REPLACE ";" " " _line "sox ${ARGN}")
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${_line}\n${_err}")
  endif()
  if(_err MATCHES "clipped")
    message(FATAL_ERROR "sox clipped the signal; lower the level:\n${_line}\n${_err}")
  endif()
endfunction()

# tone(<file> <seconds> <synth arguments>...): a synthesised tone or noise into <file>.
# Extra effects may follow the synth arguments.
function(tone file seconds)
  sox(-n ${RAW} "${file}" synth ${seconds} ${ARGN})
endfunction()

# mix(<out> <in1> <in2> ...): adds the inputs sample by sample (no 1/n scaling).
function(mix out)
  set(_inputs)
  foreach(_in ${ARGN})
    list(APPEND _inputs -v 1 "${_in}")
  endforeach()
  sox(-m ${_inputs} ${RAW} "${out}")
endfunction()

# place(<out> <in> <seconds>): <in> delayed by <seconds> of silence.
function(place out in seconds)
  sox("${in}" ${RAW} "${out}" pad ${seconds})
endfunction()

# seamless_loop(<out> <period> <effects>...): makes <period>.wav (exactly one loop length
# of raw material) into a loop without a seam. The period is repeated three times, the
# effects (filters, reverb) run over the whole, and the middle copy is kept: the effects
# have then settled and see the end of one copy flow into the start of the next, so the
# last sample of the loop leads into its first as smoothly as anywhere inside it.
function(seamless_loop out period)
  execute_process(COMMAND "${SOX}" --i -s "${WORK}/${period}" OUTPUT_VARIABLE _samples
    RESULT_VARIABLE _rc OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT _rc EQUAL 0 OR NOT _samples GREATER 0)
    message(FATAL_ERROR "seamless_loop: cannot read the length of ${period}")
  endif()
  sox("${period}" "${period}" "${period}" ${RAW} "_tripled.wav" ${ARGN})
  sox("_tripled.wav" ${RAW} "${out}" trim ${_samples}s ${_samples}s)
endfunction()

# finish_sound(<in> <peak dBFS>): normalises <in> to the given peak and writes OUT.
function(finish_sound in peak)
  get_filename_component(_dir "${OUT}" DIRECTORY)
  file(MAKE_DIRECTORY "${_dir}")
  sox("${in}" -r ${RATE} -c 1 -b 16 -e signed-integer "_final.wav" norm ${peak})
  file(RENAME "${WORK}/_final.wav" "${OUT}")
endfunction()
