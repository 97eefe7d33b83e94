# Brings one voice line to a loudness, not a peak: its RMS level becomes LEVEL dBFS, and a
# limiter keeps its peaks at or below PEAK dBFS. Lines of different voices then sound equally
# loud over the train, where peak normalising left some of them several dB quieter.
#
#   cmake -DSOX=/usr/bin/sox -DINPUT=line.wav -DOUTPUT=line.out.wav -DLEVEL=-16 -DPEAK=-1
#         -P voice_loudness.cmake
#
# The gain is measured, applied through sox's limiter, and measured again. CMake counts in
# whole numbers, so levels are handled in hundredths of a dB.
cmake_minimum_required(VERSION 3.20)

foreach(_v SOX INPUT OUTPUT LEVEL PEAK)
  if(NOT DEFINED ${_v})
    message(FATAL_ERROR "voice_loudness.cmake: -D${_v}=... is required")
  endif()
endforeach()

# "-20.14" -> -2014
function(_centi text out)
  if(NOT text MATCHES "^(-?)([0-9]+)(\\.([0-9]*))?$")
    message(FATAL_ERROR "voice_loudness.cmake: not a level in dB: '${text}'")
  endif()
  set(_frac "${CMAKE_MATCH_4}00")
  string(SUBSTRING "${_frac}" 0 2 _frac)
  math(EXPR _v "${CMAKE_MATCH_2} * 100 + ${_frac}")
  if(CMAKE_MATCH_1 STREQUAL "-")
    math(EXPR _v "-${_v}")
  endif()
  set(${out} ${_v} PARENT_SCOPE)
endfunction()

# -2014 -> "-20.14"
function(_decimal centi out)
  set(_sign "")
  if(centi LESS 0)
    set(_sign "-")
    math(EXPR centi "-${centi}")
  endif()
  math(EXPR _whole "${centi} / 100")
  math(EXPR _frac "${centi} % 100")
  if(_frac LESS 10)
    set(_frac "0${_frac}")
  endif()
  set(${out} "${_sign}${_whole}.${_frac}" PARENT_SCOPE)
endfunction()

# The RMS and peak levels of a file, in hundredths of a dB.
function(_levels file rms peak)
  execute_process(COMMAND ${SOX} ${file} -n stats ERROR_VARIABLE _stats RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0 OR NOT _stats MATCHES "RMS lev dB +(-?[0-9.]+)")
    message(FATAL_ERROR "sox could not measure ${file}:\n${_stats}")
  endif()
  _centi(${CMAKE_MATCH_1} _r)
  if(NOT _stats MATCHES "Pk lev dB +(-?[0-9.]+)")
    message(FATAL_ERROR "sox could not measure ${file}:\n${_stats}")
  endif()
  _centi(${CMAKE_MATCH_1} _p)
  set(${rms} ${_r} PARENT_SCOPE)
  set(${peak} ${_p} PARENT_SCOPE)
endfunction()

# Applies `centi` of gain with sox's limiter, which holds the samples below full scale, then
# lowers the whole by the headroom that PEAK asks for.
# -R keeps the dither the same from one build to the next, so the files are reproducible.
function(_apply in out centi headroom)
  _decimal(${centi} _g)
  _decimal(${headroom} _h)
  execute_process(COMMAND ${SOX} -R ${in} ${out} gain -l ${_g} gain ${_h}
    ERROR_VARIABLE _err RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "sox failed on ${in}:\n${_err}")
  endif()
endfunction()

_centi(${LEVEL} _target)
_centi(${PEAK} _limit)
if(_limit GREATER 0)
  message(FATAL_ERROR "voice_loudness.cmake: PEAK is at most 0 dBFS")
endif()

# The limiter is soft: it takes a little of the level with the peaks, which each further
# pass, smaller than the last, gives back. Three passes come within a tenth of a dB.
set(_from ${INPUT})
set(_pass 0)
_levels(${_from} _rms _pk)
math(EXPR _short "${_target} - ${_rms}")
while(_pass LESS 4 AND (_short GREATER 10 OR _short LESS -10 OR _pass EQUAL 0))
  math(EXPR _pass "${_pass} + 1")
  math(EXPR _gain "${_short} - ${_limit}")
  set(_to ${OUTPUT}.pass${_pass}.wav)
  _apply(${_from} ${_to} ${_gain} ${_limit})
  if(NOT _from STREQUAL INPUT AND _pass GREATER 1)
    file(REMOVE ${_from})
  endif()
  set(_from ${_to})
  _levels(${_from} _rms _pk)
  math(EXPR _short "${_target} - ${_rms}")
endwhile()
file(RENAME ${_from} ${OUTPUT})

_levels(${OUTPUT} _rms _pk)
if(_pk GREATER _limit)
  _decimal(${_pk} _p)
  message(FATAL_ERROR "${OUTPUT}: peak ${_p} dBFS above the limit ${PEAK}")
endif()
