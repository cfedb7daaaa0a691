# Build settings and helpers shared by every folder.

add_compile_options(-Wall -Wextra)

if(PENUMBRIX_SANITIZE)
  set(PENUMBRIX_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${PENUMBRIX_SANITIZER_FLAGS})
  add_link_options(${PENUMBRIX_SANITIZER_FLAGS})
endif()

if(PENUMBRIX_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "The fuzz build needs clang (libFuzzer)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Real files from outside the project that the readers are tested against.
set(PENUMBRIX_TESTDATA "" CACHE PATH "Folder with the shared 3DS and image test files")
if(NOT PENUMBRIX_TESTDATA)
  foreach(candidate "${PROJECT_SOURCE_DIR}/../shared/testdata" "/work/shared/testdata")
    if(IS_DIRECTORY "${candidate}")
      get_filename_component(PENUMBRIX_TESTDATA "${candidate}" ABSOLUTE)
      break()
    endif()
  endforeach()
endif()

# penumbrix_library(<name> <sources>...): one static library per subsystem folder.
function(penumbrix_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# Environment every test process gets.
set(PENUMBRIX_TEST_ENVIRONMENT
  "PENUMBRIX_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
  "PENUMBRIX_BINARY_DIR=${PROJECT_BINARY_DIR}"
  "PENUMBRIX_TESTDATA=${PENUMBRIX_TESTDATA}"
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1"
  "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "SDL_VIDEODRIVER=x11")
if(PENUMBRIX_SANITIZE)
  # intercept_tls_get_addr=0: in GL test processes the leak checker's own record
  # of the libraries' thread-local blocks now and then holds a bogus range (seen as
  # "DTLS 12 at 0x000000000aca-0x001800001bcc"), and the exit-time check then
  # dies scanning it ("Tracer caught signal 11") after the tests have passed;
  # about one process in fifteen while many GL tests run at once. Without the
  # record the check still finds leaks of ours and reports none of the libraries'.
  list(TRANSFORM PENUMBRIX_TEST_ENVIRONMENT REPLACE "^ASAN_OPTIONS="
       "ASAN_OPTIONS=verify_asan_link_order=0:intercept_tls_get_addr=0:")
  list(APPEND PENUMBRIX_TEST_ENVIRONMENT "LD_PRELOAD=${PROJECT_BINARY_DIR}/tests/libkeep_graphics_loaded.so")
endif()

set(PENUMBRIX_TEST_EXPORTS "")
foreach(entry IN LISTS PENUMBRIX_TEST_ENVIRONMENT)
  string(FIND "${entry}" "=" split)
  string(SUBSTRING "${entry}" 0 ${split} variable)
  math(EXPR split "${split} + 1")
  string(SUBSTRING "${entry}" ${split} -1 value)
  string(APPEND PENUMBRIX_TEST_EXPORTS "export ${variable}='${value}'\n")
endforeach()
set(PENUMBRIX_TEST_WRAPPER "${PROJECT_BINARY_DIR}/with_test_environment")
configure_file(${PROJECT_SOURCE_DIR}/tests/support/with_test_environment.in ${PENUMBRIX_TEST_WRAPPER}
  @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# penumbrix_test(<name> SOURCES <files>... LIBS <libs>... [DISPLAY] [INPUT])
#   DISPLAY: the tests draw with OpenGL or open windows, so they need an X server.
#   INPUT:   the tests move the X pointer or send key events; they run alone, since
#            windows that other tests open and close meanwhile disturb focus and xdotool.
function(penumbrix_test name)
  cmake_parse_arguments(T "DISPLAY;INPUT" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(PENUMBRIX_FUZZ)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  if(PENUMBRIX_SANITIZE)
    add_dependencies(${name} keep_graphics_loaded)
  endif()
  set(labels unit)
  # Test programs run (and are listed) through a wrapper that sets their environment.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${PENUMBRIX_TEST_WRAPPER}")
  set(props "")
  if(T_DISPLAY OR T_INPUT)
    set(labels display)
  endif()
  if(T_INPUT)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" TIMEOUT ${T_TIMEOUT} ${props})
endfunction()

set(PENUMBRIX_FUZZ_SECONDS 8 CACHE STRING "Seconds each libFuzzer target runs inside the test command")

# penumbrix_fuzz(<name> SOURCE <file> CORPUS <folder> [DICT <file>] LIBS <libs>...)
# The fuzz entry point builds two ways: with clang and libFuzzer as a fuzzer that
# runs for a bounded time (with the dictionary, when given), and in the ordinary
# builds as a test that replays the committed corpus through the same entry point.
function(penumbrix_fuzz name)
  cmake_parse_arguments(F "" "SOURCE;CORPUS;DICT" "LIBS" ${ARGN})
  if(PENUMBRIX_FUZZ)
    add_executable(${name} ${F_SOURCE})
    target_link_libraries(${name} PRIVATE ${F_LIBS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzzers ${name})
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND}
        -DFUZZER=$<TARGET_FILE:${name}> -DCORPUS=${F_CORPUS}
        -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name}_corpus
        -DSECONDS=${PENUMBRIX_FUZZ_SECONDS} -DDICT=${F_DICT}
        -P ${PROJECT_SOURCE_DIR}/cmake/run_fuzzer.cmake)
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 300
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  else()
    add_executable(${name}_replay ${F_SOURCE} ${PROJECT_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    target_link_libraries(${name}_replay PRIVATE ${F_LIBS})
    add_test(NAME ${name}_corpus COMMAND ${PENUMBRIX_TEST_WRAPPER} $<TARGET_FILE:${name}_replay> ${F_CORPUS})
    set_tests_properties(${name}_corpus PROPERTIES LABELS unit)
  endif()
endfunction()
