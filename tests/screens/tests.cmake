# The engine's big windows on screens of the sizes users have, each an offscreen screen of its
# own: the tests of one screen run in a process started on it.
vedom_require_targets(test_screens engine)
add_executable(test_screens ${CMAKE_CURRENT_LIST_DIR}/windowplace_test.cpp)
target_link_libraries(test_screens PRIVATE testsupport_gui engine)
foreach(screen 1366x768 1280x1024)
  add_test(NAME WindowsOnScreen.${screen}
           COMMAND test_screens --gtest_filter=Screen${screen}.*:AnyScreen.*)
  set_tests_properties(WindowsOnScreen.${screen} PROPERTIES TIMEOUT 60
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/screen${screen}.json;LANG=C.UTF-8;ASAN_OPTIONS=detect_leaks=0")
endforeach()
