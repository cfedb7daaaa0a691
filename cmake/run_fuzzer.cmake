# Runs one libFuzzer target for a bounded time. New inputs go to a scratch
# folder in the build tree; the committed corpus is only read.
set(dictionary "")
if(DICT)
  set(dictionary "-dict=${DICT}")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
          -print_final_stats=1 "-artifact_prefix=${WORK}-" ${dictionary} "${WORK}" "${CORPUS}"
  WORKING_DIRECTORY "${WORK}/.."
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${FUZZER} found a failing input (exit code ${result}); it starts with ${WORK}-")
endif()
