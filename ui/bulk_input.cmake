# What bulk lookup reads: pasted text, text and CSV files, .xlsx workbooks.
# On Qt Core (QXmlStreamReader), ICU and libzip alone, so that the fuzzers,
# built without the desktop, link it too; included from ui/ and fuzz/.
if(TARGET kelvarin_bulk_input)
  return()
endif()
# Through pkg-config: Debian's CMake package of libzip names its tools, which
# only libzip-tools installs, and fails without them.
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET GLOBAL libzip)
set(bulk_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(kelvarin_bulk_input STATIC
  ${bulk_dir}/bulk_cells.h ${bulk_dir}/bulk_cells.cpp
  ${bulk_dir}/bulk_input_error.h
  ${bulk_dir}/bulk_column_choice.h ${bulk_dir}/bulk_column_choice.cpp
  ${bulk_dir}/bulk_text_encoding.h ${bulk_dir}/bulk_text_encoding.cpp
  ${bulk_dir}/bulk_text_reader.h ${bulk_dir}/bulk_text_reader.cpp
  ${bulk_dir}/bulk_zip_archive.h ${bulk_dir}/bulk_zip_archive.cpp
  ${bulk_dir}/bulk_part_xml.h ${bulk_dir}/bulk_part_xml.cpp
  ${bulk_dir}/bulk_xlsx_workbook.h ${bulk_dir}/bulk_xlsx_workbook.cpp
  ${bulk_dir}/bulk_shared_strings.h ${bulk_dir}/bulk_shared_strings.cpp
  ${bulk_dir}/bulk_xlsx_reader.h ${bulk_dir}/bulk_xlsx_reader.cpp)
target_include_directories(kelvarin_bulk_input PUBLIC ${bulk_dir})
target_link_libraries(kelvarin_bulk_input
  PUBLIC Qt6::Core kelvarin_common_cfg
  PRIVATE kelvarin_written_number PkgConfig::LIBZIP ICU::uc)
set_target_properties(kelvarin_bulk_input PROPERTIES AUTOMOC OFF AUTOUIC OFF)
