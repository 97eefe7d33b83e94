# A 4 s seamless loop of the train rolling: a deep, soft rumble of filtered brown noise that
# swells gently twice a second, as the wheels go round.
include(${CMAKE_CURRENT_LIST_DIR}/_common.cmake)

tone(_rumble.wav 4 brownnoise vol 0.5)
tone(_hum.wav 4 sine 55 vol 0.15)
mix(_period.wav _rumble.wav _hum.wav)
seamless_loop(_loop.wav _period.wav lowpass 320 lowpass 500 highpass 35 tremolo 2 25)
finish_sound(_loop.wav -9)
