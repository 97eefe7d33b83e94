# Writes the browser build's asset index and service worker (cmake -P; see web.cmake).
#   -DWEB=<the page folder> -DTEMPLATE=<sw.js.in>
#
# assets/index.json lists every asset file with its size and its group:
#   "start"      fetched before the game starts: pictures, scene, sounds
#   "voice/ENG"  one language's voice lines, fetched when first asked for or chosen
#   "later"      fetched once the game shows (the font of the text labels)
# sw.js gets the list of the page's own files and the start group to cache on install, and a
# version made from every file's content, so that a new build replaces the old cache.

file(GLOB_RECURSE _files RELATIVE ${WEB}/assets ${WEB}/assets/*)
list(REMOVE_ITEM _files index.json)
list(SORT _files)
set(_entries)
set(_start)
set(_digest "")
foreach(_f IN LISTS _files)
  if(_f MATCHES "\\.part$")
    continue()
  endif()
  file(SIZE ${WEB}/assets/${_f} _size)
  file(MD5 ${WEB}/assets/${_f} _md5)
  string(APPEND _digest "${_f}${_md5}")
  if(_f MATCHES "^audio/([A-Za-z0-9_]+)/" AND NOT CMAKE_MATCH_1 STREQUAL "sfx")
    set(_group "voice/${CMAKE_MATCH_1}")
  elseif(_f MATCHES "^fonts/")
    set(_group "later")
  else()
    set(_group "start")
    list(APPEND _start "\"assets/${_f}\"")
  endif()
  list(APPEND _entries "{\"path\":\"${_f}\",\"size\":${_size},\"group\":\"${_group}\"}")
endforeach()
list(JOIN _entries ",\n  " _body)
file(WRITE ${WEB}/assets/index.json "{\"files\":[\n  ${_body}\n]}\n")

set(_shell index.html loader.js trainspin.js trainspin.wasm manifest.webmanifest loading.svg
  icons/icon-192.png icons/icon-512.png assets/index.json)
set(_shell_json)
foreach(_f IN LISTS _shell)
  if(NOT EXISTS ${WEB}/${_f})
    message(FATAL_ERROR "${WEB}/${_f} is missing")
  endif()
  file(MD5 ${WEB}/${_f} _md5)
  string(APPEND _digest "${_f}${_md5}")
  list(APPEND _shell_json "\"${_f}\"")
endforeach()
string(MD5 _version "${_digest}")
string(SUBSTRING ${_version} 0 12 _version)
list(JOIN _shell_json ", " SHELL_FILES)
list(JOIN _start ",\n  " START_FILES)
set(VERSION ${_version})
configure_file(${TEMPLATE} ${WEB}/sw.js @ONLY)
