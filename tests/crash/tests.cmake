# The crash-consistency test (scripts/crashtest) in short: a dozen kills per kind of target, on a
# 40,000-row list (2.5 MB).
vedom_require_targets(crash_save core)
add_executable(crash_save ${CMAKE_CURRENT_LIST_DIR}/crashsave.cpp)
target_link_libraries(crash_save PRIVATE core)
add_test(NAME crashtest.short
         COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/crashtest --kills 12 --rows 40000 --saver $<TARGET_FILE:crash_save>)
set_tests_properties(crashtest.short PROPERTIES
  SKIP_RETURN_CODE 77 TIMEOUT 600 RUN_SERIAL TRUE
  ENVIRONMENT "LANG=C.UTF-8"
  ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
