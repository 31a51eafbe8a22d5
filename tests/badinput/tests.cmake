# Bad input through the main window, on the app suite's fixture.
vedom_require_targets(test_badinput ui testdoubles)
add_executable(test_badinput ${CMAKE_CURRENT_LIST_DIR}/badinput_test.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/app/appfixture.cpp)
target_link_libraries(test_badinput PRIVATE testsupport_gui ui testdoubles)
target_include_directories(test_badinput PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
gtest_discover_tests(test_badinput
  DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8"
               ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0"
             TIMEOUT 300)
