# Every fuzz target replays its seeds and the inputs that once failed it, under the ordinary build
# (and so under the sanitizer build as well).
foreach(pair listfile:core profile:core amount:core cellblock:core listchecks:core
             template:enginecore prepared:enginecore sheetcsv:sheet sheetzip:sheet sheetxls:sheet)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 name)
  list(GET pair 1 lib)
  vedom_require_targets(fuzzregress.${name} ${lib})
  add_executable(fuzzregress_${name} ${PROJECT_SOURCE_DIR}/fuzz/fuzz_${name}.cpp
                 ${CMAKE_CURRENT_LIST_DIR}/replay.cpp)
  target_link_libraries(fuzzregress_${name} PRIVATE ${lib})
  if(name MATCHES "^(template|prepared)$")
    target_sources(fuzzregress_${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/fuzzpaint.cpp)
  endif()
  if(name MATCHES "^sheet(zip|xls)$")
    target_sources(fuzzregress_${name} PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/fuzzsheets.cpp)
  endif()
  add_test(NAME fuzzregress.${name}
           COMMAND fuzzregress_${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name}
                   ${CMAKE_CURRENT_SOURCE_DIR}/data/fuzz/${name})
  target_compile_definitions(fuzzregress_${name} PRIVATE
                             VEDOM_XLS_HELPER_PATH="$<TARGET_FILE:vedom-xls>")
  add_dependencies(fuzzregress_${name} vedom-xls)
  set_tests_properties(fuzzregress.${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8"
               ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
endforeach()
