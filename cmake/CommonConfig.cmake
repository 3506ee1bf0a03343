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
if(KELVARIN_SANITIZERS)
  target_compile_options(kelvarin_common_cfg INTERFACE
    -fsanitize=${KELVARIN_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(kelvarin_common_cfg INTERFACE -fsanitize=${KELVARIN_SANITIZERS})
endif()
