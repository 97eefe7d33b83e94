# A ding-dong, about 1.5 s: two soft bell strikes, E5 then C5. Each strike is a few sine
# partials that die away, the upper ones faster, which is what makes it sound like a bell.
include(${CMAKE_CURRENT_LIST_DIR}/_common.cmake)

# partial(<file> <Hz> <level> <seconds>): a sine that dies away over <seconds>.
function(partial file hz level seconds)
  tone(${file} ${seconds} sine ${hz} vol ${level} fade l 0.003 ${seconds} ${seconds})
endfunction()

# E5 and its partials
partial(_d1.wav 659.26 0.60 1.00)
partial(_d2.wav 1318.5 0.25 0.60)
partial(_d3.wav 1977.8 0.12 0.35)
partial(_d4.wav 2768.9 0.06 0.20)
mix(_ding.wav _d1.wav _d2.wav _d3.wav _d4.wav)

# C5 and its partials
partial(_o1.wav 523.25 0.60 1.05)
partial(_o2.wav 1046.5 0.25 0.65)
partial(_o3.wav 1569.8 0.12 0.40)
partial(_o4.wav 2197.7 0.06 0.22)
mix(_dong.wav _o1.wav _o2.wav _o3.wav _o4.wav)

place(_dong_late.wav _dong.wav 0.42)
mix(_bell.wav _ding.wav _dong_late.wav)
sox(_bell.wav ${RAW} _bell_room.wav reverb 25 50 60 trim 0 1.5 fade t 0 1.5 0.1)
finish_sound(_bell_room.wav -6)
