# The fuzz targets, each built from fuzz/<name>_fuzz.cpp: read by the fuzz project of its own
# (fuzz/CMakeLists.txt), by the sanitizer build with -DTRAINSPIN_FUZZ=ON and by scripts/fuzz.sh
# (keep it on this one line).
set(TRAINSPIN_FUZZ_TARGETS scene input_script settings wav ogg ogg_unchecked png)
