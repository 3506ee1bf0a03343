# Settings every target of the project links, so that warnings and
# sanitizers are the same everywhere.
add_library(kelvarin_common_cfg INTERFACE)
target_compile_options(kelvarin_common_cfg INTERFACE -Wall -Wextra -Wpedantic)
if(KELVARIN_WERROR)
  target_compile_options(kelvarin_common_cfg INTERFACE -Werror)
endif()
target_compile_definitions(kelvarin_common_cfg INTERFACE
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_KEYWORDS)
if(KELVARIN_BUILD_FUZZERS)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KELVARIN_BUILD_FUZZERS needs clang, e.g. CC=clang-14 CXX=clang++-14")
  endif()
  if(NOT KELVARIN_SANITIZERS)
    set(KELVARIN_SANITIZERS address,undefined)
  endif()
  # Coverage feedback from every library a fuzzer links; the fuzzers alone
  # link libFuzzer's main (fuzz/CMakeLists.txt).
  target_compile_options(kelvarin_common_cfg INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(KELVARIN_SANITIZERS)
  target_compile_options(kelvarin_common_cfg INTERFACE
    -fsanitize=${KELVARIN_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(kelvarin_common_cfg INTERFACE -fsanitize=${KELVARIN_SANITIZERS})
endif()
