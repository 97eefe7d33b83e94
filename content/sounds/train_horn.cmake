# A cheerful two-tone toot, about 1 s: a short high note, then a longer lower one.
# Each note is a soft reed-like chord (two sawtooth voices, low-passed) with a little
# vibrato, so it sounds like a toy train horn rather than a siren.
include(${CMAKE_CURRENT_LIST_DIR}/_common.cmake)

# note(<file> <seconds> <low Hz> <high Hz>)
function(note file seconds low high)
  tone(_lo.wav ${seconds} sawtooth ${low} vol 0.4)
  tone(_hi.wav ${seconds} sawtooth ${high} vol 0.3)
  mix(_chord.wav _lo.wav _hi.wav)
  sox(_chord.wav ${RAW} ${file} lowpass 1400 lowpass 2200 bass 4 300 tremolo 6 12
      fade h 0.04 ${seconds} 0.12 gain -6)
endfunction()

note(_toot1.wav 0.34 523.25 659.26)   # C5 + E5
note(_toot2.wav 0.56 440.00 554.37)   # A4 + C#5
tone(_gap.wav 0.06 sine 0 vol 0)
sox(_toot1.wav _gap.wav _toot2.wav ${RAW} _horn.wav reverb 20 50 40 pad 0.01 0.08)
finish_sound(_horn.wav -6)
