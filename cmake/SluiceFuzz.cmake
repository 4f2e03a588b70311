# libFuzzer builds: with SLUICE_FUZZ=ON and clang, the whole tree is instrumented for coverage
# and built under AddressSanitizer and UndefinedBehaviorSanitizer, and fuzz/ adds one fuzzer
# program per reader of outside data. Include before the source folders are added.
option(SLUICE_FUZZ "Build the libFuzzer targets in fuzz/ (clang only)" OFF)

set(SLUICE_FUZZ_ENABLED OFF)
if(SLUICE_FUZZ)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    set(SLUICE_FUZZ_ENABLED ON)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
  else()
    message(WARNING "SLUICE_FUZZ needs clang (CMAKE_CXX_COMPILER=clang++): the fuzz targets are not built")
  endif()
endif()
