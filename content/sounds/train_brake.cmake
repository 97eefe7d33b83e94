# A short, soft air hiss of the brakes, about 0.8 s: high-passed white noise that rises
# quickly and fades away.
include(${CMAKE_CURRENT_LIST_DIR}/_common.cmake)

tone(_noise.wav 0.8 whitenoise vol 0.3)
sox(_noise.wav ${RAW} _hiss.wav highpass 2500 lowpass 9000 equalizer 5000 2q 4
    fade q 0.05 0.8 0.6)
finish_sound(_hiss.wav -9)
