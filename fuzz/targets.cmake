# The fuzz targets, each built from fuzz/<name>_fuzz.cpp: read by the fuzz project of its own
# (fuzz/CMakeLists.txt) and by the sanitizer build with -DTRAINSPIN_FUZZ=ON.
set(TRAINSPIN_FUZZ_TARGETS scene input_script settings wav ogg ogg_unchecked png)
