# A 2 s seamless loop of clickety-clack: two pairs of wheel clicks over the rail joints on a
# quiet rumble. Each click is a short knock of band-passed noise with a soft thump under it.
include(${CMAKE_CURRENT_LIST_DIR}/_common.cmake)

tone(_knock_noise.wav 0.07 whitenoise vol 0.5)
sox(_knock_noise.wav ${RAW} _knock.wav sinc 900-3500 fade q 0.001 0.07 0.065)
tone(_thump.wav 0.09 sine 95 vol 0.4 fade q 0.002 0.09 0.085)
mix(_click.wav _knock.wav _thump.wav)

# The clicks sit well inside the period, so none of them is cut by the loop point.
set(_clicks)
foreach(_at 0.25 0.41 1.25 1.41)
  place(_click_${_at}.wav _click.wav ${_at})
  list(APPEND _clicks _click_${_at}.wav)
endforeach()
tone(_bed.wav 2 brownnoise vol 0.35)
mix(_mixed.wav _bed.wav ${_clicks})
# Cut the mix to exactly one period (the later clicks' padding is shorter than 2 s anyway).
sox(_mixed.wav ${RAW} _period.wav trim 0 96000s)
seamless_loop(_loop.wav _period.wav lowpass 5000 highpass 60 reverb 15 50 30)
finish_sound(_loop.wav -9)
