# A 6 s seamless loop of soft outdoor air: a gentle, slowly breathing C major pad over a
# breath of wind. Every tone makes a whole number of cycles in 6 s (its frequency is a
# multiple of 1/6 Hz) and the pad breathes at 0.5 Hz, so nothing jumps where the loop
# starts again.
include(${CMAKE_CURRENT_LIST_DIR}/_common.cmake)

tone(_c.wav 6 triangle 261.6666667 vol 0.30)   # C4
tone(_e.wav 6 triangle 329.6666667 vol 0.22)   # E4
tone(_g.wav 6 triangle 392.0 vol 0.20)         # G4
tone(_c5.wav 6 sine 523.3333333 vol 0.10)      # C5
mix(_pad_raw.wav _c.wav _e.wav _g.wav _c5.wav)
sox(_pad_raw.wav ${RAW} _pad.wav tremolo 0.5 40)
tone(_wind_raw.wav 6 pinknoise vol 0.35)
mix(_period.wav _pad.wav _wind_raw.wav)
seamless_loop(_loop.wav _period.wav lowpass 900 lowpass 1400 reverb 40 60 80)
finish_sound(_loop.wav -12)
