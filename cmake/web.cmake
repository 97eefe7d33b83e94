# The browser build: the same game sources as the desktop, the browser backend
# (src/platform/backend/web/) and the shared GL ES renderer (backend/gles/) compiled to
# WebAssembly, and a page around them in ${CMAKE_BINARY_DIR}/web/:
#
#   index.html loader.js sw.js manifest.webmanifest icons/   the page (from web/), with the
#   audio-worklet.js stopped.svg                             sound's worklet and the picture
#                                                            of a game that cannot start
#   trainspin.js trainspin.wasm                              the game
#   assets/index.json                                        every asset file, its size and group
#   assets/...                                               the scene as it is, pictures
#                                                            made smaller (mostly palette
#                                                            PNGs), sounds and voice lines
#                                                            as Ogg Vorbis
#   *.br *.gz                                                each compressible file precompressed
#                                                            (scripts/web_server.py sends them)
#
# Configure with emcmake (scripts/web.sh does): emcmake cmake -S . -B build-web.

set(TRAINSPIN_WEB_DIR ${CMAKE_BINARY_DIR}/web)
set(_tw_page ${CMAKE_SOURCE_DIR}/web)

# Emscripten's sysroot sees none of Debian's header-only libraries. A folder that links just
# the three the code uses keeps the rest of the system's headers out of reach.
set(_tw_include ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${_tw_include})
foreach(_lib nlohmann glm stb)
  find_path(_tw_${_lib}_parent ${_lib} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT _tw_${_lib}_parent)
    message(FATAL_ERROR "The headers of ${_lib} were not found in /usr/include; install "
      "nlohmann-json3-dev, libglm-dev and libstb-dev (scripts/setup.sh).")
  endif()
  if(NOT EXISTS ${_tw_include}/${_lib})
    file(CREATE_LINK ${_tw_${_lib}_parent}/${_lib} ${_tw_include}/${_lib} SYMBOLIC)
  endif()
endforeach()

file(GLOB_RECURSE _tw_backend CONFIGURE_DEPENDS
  src/platform/backend/web/*.cpp src/platform/backend/web/*.c src/platform/backend/gles/*.cpp)
# Third-party code, compiled as it comes.
set_source_files_properties(src/platform/backend/web/browser_stb.c PROPERTIES COMPILE_OPTIONS -w)
# The pictures of the first frame decode and get their mipmaps before it shows: that code is
# built for speed (it makes the start screen come twice as fast), the rest for size.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set_property(SOURCE src/platform/backend/web/browser_stb.c src/platform/backend/gles/texture_upload.cpp
    src/platform/render/texture.cpp APPEND PROPERTY COMPILE_OPTIONS -O3)
endif()

# -Oz and link-time optimisation for size. Exceptions are thrown (a malformed scene or input
# script) but not caught: this emscripten catches them only through JavaScript wrappers around
# every call that may unwind, which made the start twice as slow. A thrown error ends the game
# with its message on the console (web_main.cpp, loader.js).
# A Debug build (-DCMAKE_BUILD_TYPE=Debug) keeps symbols and checks every memory access.
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(_tw_flags -O1 -g)
  set(_tw_checks -sASSERTIONS=2 -sSAFE_HEAP=1)
else()
  set(_tw_flags -Oz -flto)
  set(_tw_checks)
  set(CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG")
  set(CMAKE_C_FLAGS_RELEASE "-DNDEBUG")
endif()
add_library(trainspin_web_core OBJECT ${CORE_SOURCES} ${_tw_backend})
target_include_directories(trainspin_web_core PUBLIC src)
target_include_directories(trainspin_web_core SYSTEM PUBLIC ${_tw_include})
target_compile_definitions(trainspin_web_core PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL
  TRAINSPIN_VERSION="${PROJECT_VERSION}")
target_compile_options(trainspin_web_core PUBLIC ${_tw_flags}
  # libc++ here keeps coroutines in <experimental/coroutine> and says so on every use.
  -Wno-deprecated-experimental-coroutine)

set(_tw_audio_js ${CMAKE_SOURCE_DIR}/src/platform/backend/web/browser_audio.js)
set(_tw_page_js ${CMAKE_SOURCE_DIR}/src/platform/backend/web/browser_page.js)
add_executable(trainspin_web src/app/web_main.cpp)
target_link_libraries(trainspin_web PRIVATE trainspin_web_core)
set_target_properties(trainspin_web PROPERTIES OUTPUT_NAME trainspin SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY ${TRAINSPIN_WEB_DIR}
  LINK_DEPENDS "${_tw_audio_js};${_tw_page_js}")
target_link_options(trainspin_web PRIVATE ${_tw_flags} ${_tw_checks}
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432
  -sMALLOC=emmalloc
  -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=callMain,FS,ccall
  -sDISABLE_EXCEPTION_CATCHING=1
  -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0
  "SHELL:--js-library ${_tw_audio_js}"
  "SHELL:--js-library ${_tw_page_js}")

# ---------------------------------------------------------------------------------------------
# Pictures go to the page as palette PNGs with alpha where that pays, else recompressed
# losslessly (web_picture.cmake chooses): less than half the bytes of the PNGs as drawn. The
# desktop reads those, as they are.
find_program(TRAINSPIN_OPTIPNG optipng)
if(NOT TRAINSPIN_OPTIPNG)
  message(FATAL_ERROR "optipng was not found; the browser build recompresses its pictures with it.\n"
    "Install the Debian package 'optipng' (apt-get install optipng).")
endif()
find_program(TRAINSPIN_PNGQUANT pngquant)
if(NOT TRAINSPIN_PNGQUANT)
  message(FATAL_ERROR "pngquant was not found; the browser build makes its pictures smaller with it.\n"
    "Install the Debian package 'pngquant' (apt-get install pngquant).")
endif()

# pngquant's quality (min-max, 0-100) for each picture. Those drawn with smooth gradients
# (the sun's glow, the sky, the title's letters, the buttons' shading, the star's glow) get
# as many colours as bring them closest to the drawing, so that nothing bands; the flat ones
# keep as few as leave them looking the same. Where no palette reaches the floor, the picture
# stays lossless.
function(_tw_picture_quality name var)
  if(name MATCHES "^(bg_sun|bg_sky|start_button|popup_ok|star_particle|text_.*)$")
    set(${var} 90-100 PARENT_SCOPE)
  else()
    set(${var} 85-95 PARENT_SCOPE)
  endif()
endfunction()

# ---------------------------------------------------------------------------------------------
# Assets: built from content/ as for the desktop, then staged for the page.

if(TRAINSPIN_ASSETS)
  include(cmake/assets.cmake)
  find_program(TRAINSPIN_OGGENC oggenc)
  if(NOT TRAINSPIN_OGGENC)
    message(FATAL_ERROR "oggenc was not found; the browser build encodes the sounds with it.\n"
      "Install the Debian package 'vorbis-tools' (apt-get install vorbis-tools).")
  endif()
  find_program(TRAINSPIN_RSVG_CONVERT rsvg-convert)
  set(_tw_staged)
  foreach(_asset IN LISTS _ts_outputs)
    file(RELATIVE_PATH _rel ${TRAINSPIN_ASSETS_DIR} ${_asset})
    # The desktop's icons in its theme's sizes are built beside the assets; the page has its own.
    if(_rel MATCHES "^\\.\\./")
      continue()
    endif()
    get_filename_component(_ext ${_rel} LAST_EXT)
    if(_ext STREQUAL ".wav")
      string(REGEX REPLACE "\\.wav$" ".ogg" _rel ${_rel})
      set(_out ${TRAINSPIN_WEB_DIR}/assets/${_rel})
      get_filename_component(_dir ${_out} DIRECTORY)
      # Voice lines are speech from a 22 kHz voice: 24 kHz keeps all of it at half the bytes.
      if(_rel MATCHES "^audio/sfx/")
        set(_enc -q 3)
      else()
        set(_enc -q 1 --resample 24000)
      endif()
      add_custom_command(OUTPUT ${_out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
        COMMAND ${TRAINSPIN_OGGENC} -Q ${_enc} -o ${_out}.part ${_asset}
        COMMAND ${CMAKE_COMMAND} -E rename ${_out}.part ${_out}
        DEPENDS ${_asset}
        COMMENT "Web ${_rel}" VERBATIM)
    elseif(_ext STREQUAL ".png")
      set(_out ${TRAINSPIN_WEB_DIR}/assets/${_rel})
      get_filename_component(_dir ${_out} DIRECTORY)
      get_filename_component(_name ${_rel} NAME_WE)
      _tw_picture_quality(${_name} _quality)
      add_custom_command(OUTPUT ${_out}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
        COMMAND ${CMAKE_COMMAND} -DIN=${_asset} -DOUT=${_out} -DQUALITY=${_quality}
                -DPNGQUANT=${TRAINSPIN_PNGQUANT} -DOPTIPNG=${TRAINSPIN_OPTIPNG}
                -P ${CMAKE_SOURCE_DIR}/cmake/web_picture.cmake
        DEPENDS ${_asset} ${CMAKE_SOURCE_DIR}/cmake/web_picture.cmake
        COMMENT "Web ${_rel}" VERBATIM)
    else()
      set(_out ${TRAINSPIN_WEB_DIR}/assets/${_rel})
      add_custom_command(OUTPUT ${_out}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_asset} ${_out}
        DEPENDS ${_asset} VERBATIM)
    endif()
    list(APPEND _tw_staged ${_out})
  endforeach()

  # Text labels are set in DejaVu Sans, which the page fetches once the game shows: only the
  # letters of the game's seven languages (Latin-1 and Latin Extended-A) and no hinting, which
  # the game's rasteriser does not use; 30 KB instead of 760.
  find_file(TRAINSPIN_WEB_FONT DejaVuSans.ttf PATHS /usr/share/fonts/truetype/dejavu
    NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  find_program(TRAINSPIN_PYFTSUBSET pyftsubset)
  if(NOT TRAINSPIN_PYFTSUBSET)
    message(FATAL_ERROR "pyftsubset was not found; the browser build makes its font with it.\n"
      "Install the Debian package 'fonttools' (apt-get install fonttools).")
  endif()
  if(TRAINSPIN_WEB_FONT)
    set(_out ${TRAINSPIN_WEB_DIR}/assets/fonts/DejaVuSans.ttf)
    add_custom_command(OUTPUT ${_out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TRAINSPIN_WEB_DIR}/assets/fonts
      COMMAND ${TRAINSPIN_PYFTSUBSET} ${TRAINSPIN_WEB_FONT} --unicodes=U+0020-007E,U+00A0-017F
              --no-hinting --drop-tables+=FFTM --output-file=${_out}.part
      COMMAND ${CMAKE_COMMAND} -E rename ${_out}.part ${_out}
      DEPENDS ${TRAINSPIN_WEB_FONT} VERBATIM)
    list(APPEND _tw_staged ${_out})
  endif()
endif()

# ---------------------------------------------------------------------------------------------
# The page: its files copied, the icons drawn, the asset index and the service worker written
# once the game and the assets are in place.

set(_tw_page_files index.html loader.js audio-worklet.js manifest.webmanifest loading.svg stopped.svg)
set(_tw_page_out)
foreach(_f IN LISTS _tw_page_files)
  add_custom_command(OUTPUT ${TRAINSPIN_WEB_DIR}/${_f}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_tw_page}/${_f} ${TRAINSPIN_WEB_DIR}/${_f}
    DEPENDS ${_tw_page}/${_f} VERBATIM)
  list(APPEND _tw_page_out ${TRAINSPIN_WEB_DIR}/${_f})
endforeach()
foreach(_size 192 512)
  set(_out ${TRAINSPIN_WEB_DIR}/icons/icon-${_size}.png)
  set(_drawn ${CMAKE_BINARY_DIR}/web-icons/icon-${_size}.png)
  _tw_picture_quality(icon _quality)
  add_custom_command(OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TRAINSPIN_WEB_DIR}/icons ${CMAKE_BINARY_DIR}/web-icons
    COMMAND ${TRAINSPIN_RSVG_CONVERT} --format png -w ${_size} -h ${_size} --output ${_drawn}
            ${_tw_page}/icon.svg
    COMMAND ${CMAKE_COMMAND} -DIN=${_drawn} -DOUT=${_out} -DQUALITY=${_quality}
            -DPNGQUANT=${TRAINSPIN_PNGQUANT} -DOPTIPNG=${TRAINSPIN_OPTIPNG}
            -P ${CMAKE_SOURCE_DIR}/cmake/web_picture.cmake
    DEPENDS ${_tw_page}/icon.svg ${CMAKE_SOURCE_DIR}/cmake/web_picture.cmake VERBATIM)
  list(APPEND _tw_page_out ${_out})
endforeach()

# Each compressible file also goes precompressed beside itself (.br, .gz).
foreach(_tool brotli gzip)
  string(TOUPPER ${_tool} _var)
  find_program(TRAINSPIN_${_var} ${_tool})
  if(NOT TRAINSPIN_${_var})
    message(FATAL_ERROR "${_tool} was not found; the browser build precompresses its files with it.\n"
      "Install the Debian package '${_tool}' (apt-get install ${_tool}).")
  endif()
endforeach()

set(_tw_stamp ${CMAKE_BINARY_DIR}/web-index.stamp)
add_custom_command(OUTPUT ${_tw_stamp}
  COMMAND ${CMAKE_COMMAND} -DWEB=${TRAINSPIN_WEB_DIR} -DTEMPLATE=${_tw_page}/sw.js.in
          -DBROTLI=${TRAINSPIN_BROTLI} -DGZIP=${TRAINSPIN_GZIP}
          -P ${CMAKE_SOURCE_DIR}/cmake/web_index.cmake
  COMMAND ${CMAKE_COMMAND} -E touch ${_tw_stamp}
  DEPENDS trainspin_web ${_tw_staged} ${_tw_page_out} ${_tw_page}/sw.js.in
          ${CMAKE_SOURCE_DIR}/cmake/web_index.cmake
  COMMENT "Web asset index and service worker" VERBATIM)
add_custom_target(web ALL DEPENDS ${_tw_stamp})
# The staged files' rules read the built assets; with this, make builds those once, in their
# own target, instead of repeating their rules here.
if(TARGET assets)
  add_dependencies(web assets)
endif()
