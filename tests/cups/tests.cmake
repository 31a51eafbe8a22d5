# Printing through a real CUPS queue: the script starts a private cupsd with a cups-pdf queue as
# the default destination and prints with the engine (the statement, and the shipped landscape
# account list), then runs the print command's tests beside it; it reports "skipped" where cupsd
# cannot run.
vedom_require_targets(cups_print engine test_report)
add_executable(cupsprint ${CMAKE_CURRENT_LIST_DIR}/cupsprint.cpp)
target_link_libraries(cupsprint PRIVATE engine)
add_test(NAME cups_print
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/cups_print_test.sh $<TARGET_FILE:cupsprint>
                 ${CMAKE_CURRENT_SOURCE_DIR}/data/engine/vedomost.frf
                 "${PROJECT_SOURCE_DIR}/examples/workdir/templates/Список счетов.frf"
                 $<TARGET_FILE:test_report>)
set_tests_properties(cups_print PROPERTIES
  SKIP_RETURN_CODE 77
  TIMEOUT 300
  ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8")
