# The sound the installed game ships: every WAV of the assets encoded as Ogg Vorbis, into
# ${CMAKE_BINARY_DIR}/assets-packaged/, which install.cmake installs in place of the WAV files
# (the game loads a sound by its path without extension, WAV or Ogg). The build tree keeps
# the WAV files, which the tests and content authors use.
#
# At the WAV's own rate (48 kHz), so that a clip decodes to exactly as many frames as its WAV
# and a run of the installed game keeps the timing of the build's; the samples themselves are
# lossy copies. Voice lines come from a 22 kHz voice and are encoded at a lower quality than
# the train sounds.

find_program(TRAINSPIN_OGGENC oggenc)
if(NOT TRAINSPIN_OGGENC)
  message(FATAL_ERROR "oggenc was not found; the installed game's sound is encoded with it.\n"
    "Install the Debian package 'vorbis-tools' (apt-get install vorbis-tools), "
    "or configure with -DTRAINSPIN_ASSETS=OFF to build without assets.")
endif()

set(TRAINSPIN_PACKAGED_SOUND_DIR ${CMAKE_BINARY_DIR}/assets-packaged)
set(_ps_outputs)
foreach(_asset IN LISTS _ts_outputs)
  if(NOT _asset MATCHES "\\.wav$")
    continue()
  endif()
  file(RELATIVE_PATH _rel ${TRAINSPIN_ASSETS_DIR} ${_asset})
  string(REGEX REPLACE "\\.wav$" ".ogg" _rel ${_rel})
  set(_out ${TRAINSPIN_PACKAGED_SOUND_DIR}/${_rel})
  get_filename_component(_dir ${_out} DIRECTORY)
  if(_rel MATCHES "^audio/sfx/")
    set(_quality 3)
  else()
    set(_quality 0)
  endif()
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
    COMMAND ${TRAINSPIN_OGGENC} -Q -q ${_quality} -o ${_out}.part ${_asset}
    COMMAND ${CMAKE_COMMAND} -E rename ${_out}.part ${_out}
    DEPENDS ${_asset} ${CMAKE_CURRENT_LIST_FILE}
    COMMENT "Packaged ${_rel}" VERBATIM)
  list(APPEND _ps_outputs ${_out})
endforeach()
add_custom_target(packaged_sound ALL DEPENDS ${_ps_outputs})
# The WAV files are the assets target's outputs: built by it alone, or a parallel build runs
# their rules in both targets at once and one reads the other's half-written file.
add_dependencies(packaged_sound assets)
