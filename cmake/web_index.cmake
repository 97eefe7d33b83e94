# Writes the browser build's asset index and service worker (cmake -P; see web.cmake).
#   -DWEB=<the page folder> -DTEMPLATE=<sw.js.in> -DBROTLI=<brotli> -DGZIP=<gzip>
#
# assets/index.json lists every asset file with its size and its group:
#   "start"      fetched before the game starts: pictures, scene, sounds, all in one file,
#                assets/start.pack (the files one after the other; each entry's "at" is where
#                it begins), so that a phone pays its network's round trip once, not 65 times
#   "voice/ENG"  one language's voice lines, fetched when first asked for or chosen
#   "later"      fetched once the game shows (the font of the text labels)
# sw.js gets the list of the page's own files and the start pack to cache on install, and a
# version made from every file's content, so that a new build replaces the old cache.
# Last, every file that compresses (not the pictures and sounds, which are compressed already)
# gets a .br and a .gz beside it, for a server that sends those (scripts/web_server.py).

file(GLOB_RECURSE _files RELATIVE ${WEB}/assets ${WEB}/assets/*)
list(REMOVE_ITEM _files index.json start.pack)
list(SORT _files)
set(_entries)
set(_start)
set(_digest "")
set(_packed)
set(_at 0)
foreach(_f IN LISTS _files)
  if(_f MATCHES "\\.(part|br|gz)$")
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
  endif()
  if(_group STREQUAL "start")
    list(APPEND _packed ${WEB}/assets/${_f})
    list(APPEND _entries "{\"path\":\"${_f}\",\"size\":${_size},\"group\":\"start\",\"at\":${_at}}")
    math(EXPR _at "${_at} + ${_size}")
  else()
    list(APPEND _entries "{\"path\":\"${_f}\",\"size\":${_size},\"group\":\"${_group}\"}")
  endif()
endforeach()
# The pack and the index are replaced only when they change, so that an unchanged one keeps its
# time and is not compressed again below.
execute_process(COMMAND cat ${_packed} OUTPUT_FILE ${WEB}/assets/start.pack.part RESULT_VARIABLE _rc)
file(SIZE ${WEB}/assets/start.pack.part _pack_size)
if(_rc OR NOT _pack_size EQUAL _at)
  message(FATAL_ERROR "${WEB}/assets/start.pack could not be written")
endif()
file(COPY_FILE ${WEB}/assets/start.pack.part ${WEB}/assets/start.pack ONLY_IF_DIFFERENT)
file(REMOVE ${WEB}/assets/start.pack.part)
set(_start "\"assets/start.pack\"")
list(JOIN _entries ",\n  " _body)
file(WRITE ${WEB}/assets/index.json.part "{\"pack\":\"start.pack\",\"files\":[\n  ${_body}\n]}\n")
file(COPY_FILE ${WEB}/assets/index.json.part ${WEB}/assets/index.json ONLY_IF_DIFFERENT)
file(REMOVE ${WEB}/assets/index.json.part)

set(_shell index.html loader.js audio-worklet.js trainspin.js trainspin.wasm manifest.webmanifest loading.svg
  stopped.svg icons/icon-192.png icons/icon-512.png assets/index.json)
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

# Precompressed copies, made again only when the file is newer than its copy (brotli with -n,
# or its copy would take the file's time and be made again on every run).
file(GLOB_RECURSE _all RELATIVE ${WEB} ${WEB}/*)
foreach(_f IN LISTS _all)
  if(NOT _f MATCHES "\\.(html|js|wasm|json|svg|webmanifest|ttf|pack)$")
    continue()
  endif()
  if(NOT EXISTS ${WEB}/${_f}.br OR ${WEB}/${_f} IS_NEWER_THAN ${WEB}/${_f}.br)
    execute_process(COMMAND ${BROTLI} -q 11 -f -n -o ${WEB}/${_f}.br ${WEB}/${_f} RESULT_VARIABLE _rc)
    if(_rc)
      message(FATAL_ERROR "brotli failed on ${WEB}/${_f}")
    endif()
  endif()
  if(NOT EXISTS ${WEB}/${_f}.gz OR ${WEB}/${_f} IS_NEWER_THAN ${WEB}/${_f}.gz)
    execute_process(COMMAND ${GZIP} -9 -n -c ${WEB}/${_f} OUTPUT_FILE ${WEB}/${_f}.gz RESULT_VARIABLE _rc)
    if(_rc)
      message(FATAL_ERROR "gzip failed on ${WEB}/${_f}")
    endif()
  endif()
endforeach()
