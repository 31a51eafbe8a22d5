# The program killed (SIGKILL) two seconds after a key was typed into its grid on a private X
# display; the next start offers the list as typed and restores it byte for byte.
vedom_require_targets(unsaved_check ui)
add_executable(unsaved_check ${CMAKE_CURRENT_LIST_DIR}/unsavedcheck.cpp)
target_link_libraries(unsaved_check PRIVATE ui)
add_test(NAME unsaved_after_kill
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/killed.sh $<TARGET_FILE:vedom> $<TARGET_FILE:unsaved_check>)
# On a real X display libxkbcommon-x11 strndup()s past an unterminated atom name (see tests/x11):
# the sanitizer's strndup checks are off for this test too.
set_tests_properties(unsaved_after_kill PROPERTIES
  TIMEOUT 300
  ENVIRONMENT "LANG=C.UTF-8"
  ENVIRONMENT_MODIFICATION
    "ASAN_OPTIONS=string_append::detect_leaks=0:strict_string_checks=0:intercept_strndup=0")
