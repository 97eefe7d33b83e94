# Makes one of the browser build's pictures (cmake -P; see web.cmake).
#   -DIN=<png> -DOUT=<png> -DQUALITY=<min>-<max> -DPNGQUANT=<pngquant> -DOPTIPNG=<optipng>
#
# The picture goes to the page as a palette of at most 256 colours with alpha (pngquant,
# dithered, as few colours as reach <max>) when that pays: a quarter of the bytes and a
# kilobyte at least fewer than the same pixels recompressed losslessly (optipng). Otherwise,
# or when no palette reaches <min>, the lossless one goes. Either is a PNG the game decodes
# as it does the desktop's.

foreach(_var IN ITEMS IN OUT QUALITY PNGQUANT OPTIPNG)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "web_picture.cmake: -D${_var}=... is missing")
  endif()
endforeach()

set(_lossless ${OUT}.lossless.part)
set(_palette ${OUT}.palette.part)
file(REMOVE ${_lossless} ${_palette})

execute_process(COMMAND ${OPTIPNG} -quiet -o2 -strip all -clobber -out ${_lossless} ${IN}
  RESULT_VARIABLE _rc)
if(_rc)
  message(FATAL_ERROR "optipng failed on ${IN}")
endif()
file(SIZE ${_lossless} _lossless_size)

# 99: no palette reaches the quality's floor.
execute_process(COMMAND ${PNGQUANT} --speed 1 --strip --quality ${QUALITY} --force --output ${_palette} ${IN}
  RESULT_VARIABLE _rc)
set(_keep ${_lossless})
if(_rc EQUAL 0)
  file(SIZE ${_palette} _palette_size)
  math(EXPR _saved "${_lossless_size} - ${_palette_size}")
  math(EXPR _quarter "${_lossless_size} / 4")
  if(_saved GREATER_EQUAL 1024 AND _saved GREATER_EQUAL _quarter)
    set(_keep ${_palette})
  endif()
elseif(NOT _rc EQUAL 99)
  message(FATAL_ERROR "pngquant failed on ${IN}")
endif()

file(RENAME ${_keep} ${OUT})
file(REMOVE ${_lossless} ${_palette})
