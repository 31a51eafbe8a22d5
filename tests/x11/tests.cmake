# The grid on a real X display: the script starts a private Xvfb; one test fills and reads the X
# clipboard with xclip while the program pastes and copies through its window, another works the
# grid's context menu with keys alone, where the window's real focus decides what takes the keys.
vedom_require_targets(test_x11 ui testdoubles)
add_executable(test_x11 ${CMAKE_CURRENT_LIST_DIR}/clipboard_test.cpp
               ${CMAKE_CURRENT_LIST_DIR}/gridmenukeys_test.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/app/appfixture.cpp)
target_link_libraries(test_x11 PRIVATE testsupport_gui ui testdoubles)
target_include_directories(test_x11 PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
add_test(NAME x11_window
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/x11_test.sh $<TARGET_FILE:test_x11>)
# libxkbcommon-x11 strndup()s past the end of a keymap name, an unterminated X atom name; whether
# the sanitizer sees it depends on the bytes behind it. Its strndup checks are off for this test only.
set_tests_properties(x11_window PROPERTIES
  TIMEOUT 120
  ENVIRONMENT "LANG=C.UTF-8"
  ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::strict_string_checks=0:intercept_strndup=0")
