# Builds the game's assets from content/ into ${CMAKE_BINARY_DIR}/assets, where the game
# loads them by path without extension:
#
#   content/voice/<pre>.txt           -> assets/audio/<PRE>/<pre>_<line>.wav   espeak-ng + sox
#   content/sounds/<name>.cmake       -> assets/audio/sfx/<name>.wav           sox
#   content/art/<name>.svg            -> assets/Textures/<name>.png            rsvg-convert
#   content/art/variants.txt (+ templates/<template>.svg.in)
#                                     -> assets/Textures/<name>.png            rsvg-convert
#   content/art/icon/trainspin.svg    -> assets/icon/trainspin.png (the window's icon) and
#                                        icons/hicolor/<N>x<N>/apps/trainspin.png, the
#                                        desktop's icon in the theme's sizes  rsvg-convert
#
# Every asset is its own build rule with its real inputs as dependencies, so an edit rebuilds
# only what it feeds, and make -j builds the lot in parallel. The voice texts, the variants
# table and the SVG files are read when CMake configures; editing one of them re-runs the
# configure step by itself.

set(TRAINSPIN_CONTENT_DIR ${CMAKE_CURRENT_SOURCE_DIR}/content)
set(TRAINSPIN_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
# Inputs written by the configure step (one file per voice line, the filled-in templates)
# and a scratch folder for the build steps, which may be deleted at any time.
set(_ts_gen ${CMAKE_BINARY_DIR}/assets-gen)
set(_ts_work ${CMAKE_BINARY_DIR}/assets-work)
set(_ts_self ${CMAKE_CURRENT_LIST_FILE})
set(_ts_loudness ${CMAKE_CURRENT_LIST_DIR}/voice_loudness.cmake)
set(_ts_pace ${CMAKE_CURRENT_LIST_DIR}/voice_pace.cmake)

# ---------------------------------------------------------------------------------------------
# Tools

function(_ts_require_tool var program package purpose)
  find_program(${var} ${program})
  if(NOT ${var})
    message(FATAL_ERROR
      "${program} was not found; the asset build needs it ${purpose}.\n"
      "Install the Debian package '${package}' (apt-get install ${package}), "
      "or configure with -DTRAINSPIN_ASSETS=OFF to build without assets.")
  endif()
endfunction()

_ts_require_tool(TRAINSPIN_ESPEAK_NG espeak-ng espeak-ng "to speak the conductor's lines")
_ts_require_tool(TRAINSPIN_SOX sox sox "to make the sounds")
_ts_require_tool(TRAINSPIN_RSVG_CONVERT rsvg-convert librsvg2-bin "to draw the pictures")

# The titles and the wheel's numbers are set in DejaVu Sans; without it fontconfig would
# quietly pick another face.
find_program(TRAINSPIN_FC_MATCH fc-match)
if(TRAINSPIN_FC_MATCH)
  execute_process(COMMAND ${TRAINSPIN_FC_MATCH} -f "%{family}" "DejaVu Sans:bold"
    OUTPUT_VARIABLE _ts_font RESULT_VARIABLE _ts_font_rc)
  if(NOT _ts_font_rc EQUAL 0 OR NOT _ts_font MATCHES "DejaVu Sans")
    message(FATAL_ERROR
      "The font DejaVu Sans Bold was not found; the titles are set in it.\n"
      "Install the Debian package 'fonts-dejavu-core' (apt-get install fonts-dejavu-core), "
      "or configure with -DTRAINSPIN_ASSETS=OFF to build without assets.")
  endif()
else()
  message(WARNING "fc-match not found: cannot check that the font DejaVu Sans is installed "
    "(Debian package fonts-dejavu-core).")
endif()

# ---------------------------------------------------------------------------------------------
# Helpers

set(_ts_outputs)

# Writes a file only when its content changes, so that rules depending on it stay up to date.
function(_ts_write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" _old)
    if("${_old}" STREQUAL "${content}")
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()

function(_ts_configure_depends)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
endfunction()

# CMake keeps lists in ';'-separated strings and treats '[' ']' specially in them, so
# content files read line by line must not contain those characters (or backslashes).
function(_ts_check_plain_text file)
  file(READ "${file}" _text)
  if(_text MATCHES "[][;\\\\]")
    message(FATAL_ERROR "${file}: the characters ; [ ] and \\ are not allowed in this file")
  endif()
endfunction()

# ---------------------------------------------------------------------------------------------
# Conductor's voice lines

set(_ts_voice_dir ${TRAINSPIN_CONTENT_DIR}/voice)
_ts_configure_depends(${_ts_voice_dir}/lines.txt)
_ts_check_plain_text(${_ts_voice_dir}/lines.txt)
file(STRINGS ${_ts_voice_dir}/lines.txt _ts_line_rows ENCODING UTF-8)
set(_ts_line_names)
foreach(_row IN LISTS _ts_line_rows)
  if(_row MATCHES "^([a-z0-9_]+)\t")
    list(APPEND _ts_line_names ${CMAKE_MATCH_1})
  elseif(NOT _row MATCHES "^#" AND NOT _row STREQUAL "")
    message(FATAL_ERROR "${_ts_voice_dir}/lines.txt: expected 'name<TAB>meaning', got: ${_row}")
  endif()
endforeach()

# How long the conductor talks for each line (0 where the file does not say).
set(_ts_windows ${_ts_voice_dir}/windows.txt)
_ts_configure_depends(${_ts_windows})
_ts_check_plain_text(${_ts_windows})
file(STRINGS ${_ts_windows} _ts_window_rows ENCODING UTF-8)
foreach(_row IN LISTS _ts_window_rows)
  if(_row MATCHES "^([a-z0-9_]+)\t+([0-9]+(\\.[0-9])?)(\t|$)")
    if(NOT CMAKE_MATCH_1 IN_LIST _ts_line_names)
      message(FATAL_ERROR "${_ts_windows}: '${CMAKE_MATCH_1}' is not a line of lines.txt")
    endif()
    set(_ts_window_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
  elseif(NOT _row MATCHES "^#" AND NOT _row STREQUAL "")
    message(FATAL_ERROR "${_ts_windows}: expected 'name<TAB>seconds<TAB>why', got: ${_row}")
  endif()
endforeach()

file(GLOB _ts_voice_files CONFIGURE_DEPENDS ${_ts_voice_dir}/*.txt)
list(REMOVE_ITEM _ts_voice_files ${_ts_voice_dir}/lines.txt ${_ts_windows})
if(NOT _ts_voice_files)
  message(FATAL_ERROR "${_ts_voice_dir}: no language files")
endif()

foreach(_file IN LISTS _ts_voice_files)
  get_filename_component(_pre ${_file} NAME_WE)
  if(NOT _pre MATCHES "^[a-z][a-z][a-z]$")
    message(FATAL_ERROR "${_file}: a language file is named by its three-letter prefix, e.g. eng.txt")
  endif()
  string(TOUPPER ${_pre} _dir)
  _ts_configure_depends(${_file})
  _ts_check_plain_text(${_file})

  set(_voice "")
  set(_speed 125)
  set(_slowest 85)
  set(_pitch 50)
  set(_level -14)
  set(_names)
  file(STRINGS ${_file} _rows ENCODING UTF-8)
  foreach(_row IN LISTS _rows)
    if(_row MATCHES "^#" OR _row MATCHES "^[ \t]*$")
      continue()
    elseif(_row MATCHES "^@(voice|speed|slowest|pitch|level)\t+([^\t]+)$")
      set(_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
    elseif(_row MATCHES "^([a-z0-9_]+)\t+([^\t]+)$")
      set(_name ${CMAKE_MATCH_1})
      set(_text_${_name} "${CMAKE_MATCH_2}")
      if(_name IN_LIST _names)
        message(FATAL_ERROR "${_file}: the line '${_name}' appears twice")
      endif()
      if(NOT _name IN_LIST _ts_line_names)
        message(FATAL_ERROR "${_file}: '${_name}' is not a line of lines.txt")
      endif()
      list(APPEND _names ${_name})
    else()
      message(FATAL_ERROR "${_file}: expected 'name<TAB>text' or '@voice<TAB>...', got: ${_row}")
    endif()
  endforeach()
  if(_voice STREQUAL "")
    message(FATAL_ERROR "${_file}: no '@voice<TAB><espeak-ng voice>' line")
  endif()
  if(NOT _speed MATCHES "^[0-9]+$" OR NOT _slowest MATCHES "^[0-9]+$" OR NOT _pitch MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${_file}: @speed, @slowest and @pitch are whole numbers")
  endif()
  if(NOT _level MATCHES "^-[0-9]+(\\.[0-9]+)?$")
    message(FATAL_ERROR "${_file}: @level is a level in dBFS below 0, such as -16")
  endif()
  foreach(_name IN LISTS _ts_line_names)
    if(NOT _name IN_LIST _names)
      message(FATAL_ERROR "${_file}: the line '${_name}' is missing")
    endif()
  endforeach()

  # The voice settings of the language, as a file every line of it depends on.
  set(_gen ${_ts_gen}/voice/${_pre})
  set(_work ${_ts_work}/voice/${_pre})
  file(MAKE_DIRECTORY ${_gen})
  _ts_write_if_changed(${_gen}/settings.txt "${_voice} ${_speed} ${_slowest} ${_pitch} ${_level}\n")

  set(_outdir ${TRAINSPIN_ASSETS_DIR}/audio/${_dir})
  foreach(_name IN LISTS _names)
    set(_txt ${_gen}/${_name}.txt)
    if(NOT DEFINED _ts_window_${_name})
      set(_ts_window_${_name} 0)
    endif()
    _ts_write_if_changed(${_txt} "${_text_${_name}}\n")
    _ts_write_if_changed(${_gen}/${_name}.window "${_ts_window_${_name}}\n")
    set(_out ${_outdir}/${_pre}_${_name}.wav)
    # espeak-ng speaks at 22 kHz, close to full scale, paced to the line's window
    # (voice_pace.cmake). sox lowers the level so that resampling cannot clip, takes the rumble
    # and a little of the harshness out of the synthetic voice and lifts its warmth and its
    # clarity a touch, puts it in a small room, trims the silence around the words, fades the end
    # and leaves a breath of silence on both sides. Then the line is brought to its language's
    # loudness (an RMS level, @level) with its peaks limited to -1 dBFS: voices differ in how
    # peaky they are, and a peak level left some languages several dB quieter than others.
    add_custom_command(OUTPUT ${_out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${_outdir} ${_work}
      COMMAND ${CMAKE_COMMAND} -DESPEAK=${TRAINSPIN_ESPEAK_NG} -DSOX=${TRAINSPIN_SOX} -DVOICE=${_voice}
              -DSPEED=${_speed} -DSLOWEST=${_slowest} -DPITCH=${_pitch} -DTEXT=${_txt}
              -DWINDOW=${_ts_window_${_name}} -DOUTPUT=${_work}/${_name}.raw.wav
              -DWORK=${_work}/${_name}.parts -P ${_ts_pace}
      COMMAND ${TRAINSPIN_SOX} -R ${_work}/${_name}.raw.wav -r 48000 -c 1 -b 16 -e signed-integer
              ${_work}/${_name}.trimmed.wav gain -6 rate -v 48000
              highpass 90 equalizer 220 1q 2 equalizer 3200 1.5q 1.5 treble -3 7000
              reverb 18 60 20 100 8 -4
              silence 1 0.02 0.5% reverse silence 1 0.02 0.5% fade q 0.15 reverse fade q 0.01
              pad 0.05 0.1 norm -3
      COMMAND ${CMAKE_COMMAND} -DSOX=${TRAINSPIN_SOX} -DINPUT=${_work}/${_name}.trimmed.wav
              -DOUTPUT=${_work}/${_name}.wav -DLEVEL=${_level} -DPEAK=-1 -P ${_ts_loudness}
      COMMAND ${CMAKE_COMMAND} -E rename ${_work}/${_name}.wav ${_out}
      DEPENDS ${_txt} ${_gen}/${_name}.window ${_gen}/settings.txt ${_ts_self} ${_ts_loudness} ${_ts_pace}
      COMMENT "Voice ${_dir} ${_name}"
      VERBATIM)
    list(APPEND _ts_outputs ${_out})
  endforeach()
endforeach()

# ---------------------------------------------------------------------------------------------
# Train sounds

set(_ts_sounds_dir ${TRAINSPIN_CONTENT_DIR}/sounds)
file(GLOB _ts_sound_recipes CONFIGURE_DEPENDS ${_ts_sounds_dir}/*.cmake)
file(GLOB _ts_sound_helpers CONFIGURE_DEPENDS ${_ts_sounds_dir}/_*.cmake)
list(REMOVE_ITEM _ts_sound_recipes ${_ts_sound_helpers} "")
foreach(_recipe IN LISTS _ts_sound_recipes)
  get_filename_component(_name ${_recipe} NAME_WE)
  set(_out ${TRAINSPIN_ASSETS_DIR}/audio/sfx/${_name}.wav)
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -DSOX=${TRAINSPIN_SOX} -DOUT=${_out}
            -DWORK=${_ts_work}/sounds/${_name} -P ${_recipe}
    DEPENDS ${_recipe} ${_ts_sound_helpers} ${_ts_self}
    COMMENT "Sound ${_name}"
    VERBATIM)
  list(APPEND _ts_outputs ${_out})
endforeach()

# ---------------------------------------------------------------------------------------------
# Pictures

set(_ts_art_dir ${TRAINSPIN_CONTENT_DIR}/art)
set(_ts_textures_dir ${TRAINSPIN_ASSETS_DIR}/Textures)
set(_ts_texture_names)

# _ts_add_picture(<name> <svg> [<more inputs>...]): Textures/<name>.png from <svg>. The size is
# the one the SVG declares.
function(_ts_add_picture name svg)
  if(name IN_LIST _ts_texture_names)
    message(FATAL_ERROR "Two pictures are called '${name}' (check content/art and variants.txt)")
  endif()
  set(_out ${_ts_textures_dir}/${name}.png)
  set(_tmp ${_ts_work}/art/${name}.png)
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_ts_textures_dir} ${_ts_work}/art
    COMMAND ${TRAINSPIN_RSVG_CONVERT} --format png --output ${_tmp} ${svg}
    COMMAND ${CMAKE_COMMAND} -E rename ${_tmp} ${_out}
    DEPENDS ${svg} ${ARGN} ${_ts_self}
    COMMENT "Picture ${name}"
    VERBATIM)
  set(_ts_texture_names ${_ts_texture_names} ${name} PARENT_SCOPE)
  set(_ts_outputs ${_ts_outputs} ${_out} PARENT_SCOPE)
endfunction()

# Drawings may place other SVG files of this folder (or below it) with
# <image href="file.svg">; those files become inputs of the drawing too.
file(GLOB _ts_svgs CONFIGURE_DEPENDS ${_ts_art_dir}/*.svg)
foreach(_svg IN LISTS _ts_svgs)
  get_filename_component(_name ${_svg} NAME_WE)
  get_filename_component(_svg_dir ${_svg} DIRECTORY)
  _ts_configure_depends(${_svg})
  file(STRINGS ${_svg} _refs REGEX "href=\"[^\"#][^\"]*\"")
  set(_inputs)
  foreach(_ref IN LISTS _refs)
    string(REGEX MATCHALL "href=\"[^\"#][^\"]*\"" _hrefs "${_ref}")
    foreach(_href IN LISTS _hrefs)
      string(REGEX REPLACE "^href=\"([^\"]*)\"$" "\\1" _path "${_href}")
      if(NOT EXISTS ${_svg_dir}/${_path})
        message(FATAL_ERROR "${_svg}: refers to ${_path}, which does not exist")
      endif()
      list(APPEND _inputs ${_svg_dir}/${_path})
    endforeach()
  endforeach()
  _ts_add_picture(${_name} ${_svg} ${_inputs})
endforeach()

set(_ts_variants ${_ts_art_dir}/variants.txt)
_ts_configure_depends(${_ts_variants})
_ts_check_plain_text(${_ts_variants})
file(STRINGS ${_ts_variants} _ts_variant_rows ENCODING UTF-8)
foreach(_row IN LISTS _ts_variant_rows)
  if(_row MATCHES "^#" OR _row MATCHES "^[ \t]*$")
    continue()
  endif()
  if(NOT _row MATCHES "^([a-z0-9_]+)\t+([a-z0-9_]+)\t+(.*)$")
    message(FATAL_ERROR "${_ts_variants}: expected 'name<TAB>template<TAB>KEY=value|...', got: ${_row}")
  endif()
  set(_name ${CMAKE_MATCH_1})
  set(_template ${_ts_art_dir}/templates/${CMAKE_MATCH_2}.svg.in)
  set(_values "${CMAKE_MATCH_3}")
  if(NOT EXISTS ${_template})
    message(FATAL_ERROR "${_ts_variants}: ${_name}: no template ${_template}")
  endif()
  _ts_configure_depends(${_template})
  file(READ ${_template} _svg_text)
  string(REPLACE "|" ";" _pairs "${_values}")
  foreach(_pair IN LISTS _pairs)
    if(NOT _pair MATCHES "^([A-Z_]+)=(.*)$")
      message(FATAL_ERROR "${_ts_variants}: ${_name}: expected KEY=value, got: ${_pair}")
    endif()
    string(REPLACE "@${CMAKE_MATCH_1}@" "${CMAKE_MATCH_2}" _svg_text "${_svg_text}")
  endforeach()
  if(_svg_text MATCHES "@[A-Z_]+@")
    message(FATAL_ERROR "${_ts_variants}: ${_name}: no value for ${CMAKE_MATCH_0}")
  endif()
  set(_svg ${_ts_gen}/art/${_name}.svg)
  _ts_write_if_changed(${_svg} "${_svg_text}")
  _ts_add_picture(${_name} ${_svg})
endforeach()

# ---------------------------------------------------------------------------------------------
# The game's icon: the window's, in the assets, and the desktop's, in the sizes of the hicolor
# icon theme (installed under share/icons), with the drawing itself as the scalable one.

set(TRAINSPIN_ICONS_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(_ts_icon ${_ts_art_dir}/icon/trainspin.svg)
_ts_configure_depends(${_ts_icon})
foreach(_size 16 24 32 48 64 128 256 window)
  if(_size STREQUAL "window")
    set(_dir ${TRAINSPIN_ASSETS_DIR}/icon)
    set(_px 128)
  else()
    set(_dir ${TRAINSPIN_ICONS_DIR}/${_size}x${_size}/apps)
    set(_px ${_size})
  endif()
  set(_tmp ${_ts_work}/icon/trainspin-${_size}.png)
  add_custom_command(OUTPUT ${_dir}/trainspin.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir} ${_ts_work}/icon
    COMMAND ${TRAINSPIN_RSVG_CONVERT} --format png --width ${_px} --height ${_px} --output ${_tmp} ${_ts_icon}
    COMMAND ${CMAKE_COMMAND} -E rename ${_tmp} ${_dir}/trainspin.png
    DEPENDS ${_ts_icon} ${_ts_self}
    COMMENT "Icon ${_size}"
    VERBATIM)
  list(APPEND _ts_outputs ${_dir}/trainspin.png)
endforeach()
set(_out ${TRAINSPIN_ICONS_DIR}/scalable/apps/trainspin.svg)
add_custom_command(OUTPUT ${_out}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_ts_icon} ${_out}
  DEPENDS ${_ts_icon}
  COMMENT "Icon scalable" VERBATIM)
list(APPEND _ts_outputs ${_out})

# ---------------------------------------------------------------------------------------------
# The scene files and the demo script travel with the assets, so that a built game finds its
# scene next to its pictures and sounds.

file(GLOB _ts_scene_files CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/content/scene/*.json ${CMAKE_SOURCE_DIR}/content/scene/*.input)
foreach(_src IN LISTS _ts_scene_files)
  get_filename_component(_file ${_src} NAME)
  set(_out ${TRAINSPIN_ASSETS_DIR}/scene/${_file})
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_src} ${_out}
    DEPENDS ${_src}
    COMMENT "Scene ${_file}" VERBATIM)
  list(APPEND _ts_outputs ${_out})
endforeach()

# ---------------------------------------------------------------------------------------------

add_custom_target(assets ALL DEPENDS ${_ts_outputs})
list(LENGTH _ts_outputs _ts_count)
message(STATUS "Assets: ${_ts_count} files from content/ into ${TRAINSPIN_ASSETS_DIR}")
