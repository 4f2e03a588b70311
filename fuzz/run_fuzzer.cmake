# Runs one fuzzer over its committed seed corpus for a fixed number of inputs, in a fresh work
# folder, so the committed corpus is never written to and every run starts alike.
#   cmake -DFUZZER=prog -DCORPUS=dir -DDICT=file -DWORK=dir -DRUNS=n [-DSECONDS=s] -P run_fuzzer.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/artifacts")
set(_limits -runs=${RUNS})
if(SECONDS)
  set(_limits -max_total_time=${SECONDS})
endif()
set(ENV{LSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/lsan.supp")
execute_process(
  COMMAND "${FUZZER}" ${_limits} -seed=1 -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
          -dict=${DICT} -artifact_prefix=${WORK}/artifacts/ "${WORK}/corpus" "${CORPUS}"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed (${_result}); the input that shows it is in ${WORK}/artifacts/")
endif()
