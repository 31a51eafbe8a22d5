# Bad input through the main window, on the app suite's fixture.
<<<<<<< HEAD
vedom_require_targets(test_badinput ui)
add_executable(test_badinput ${CMAKE_CURRENT_LIST_DIR}/badinput_test.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/app/appfixture.cpp)
target_link_libraries(test_badinput PRIVATE testsupport_gui ui)
target_include_directories(test_badinput PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
gtest_discover_tests(test_badinput
  DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;ASAN_OPTIONS=detect_leaks=0"
             TIMEOUT 300)
=======
if(TARGET ui)
  add_executable(test_badinput ${CMAKE_CURRENT_LIST_DIR}/badinput_test.cpp
                 ${CMAKE_CURRENT_SOURCE_DIR}/app/appfixture.cpp)
  target_link_libraries(test_badinput PRIVATE testsupport_gui ui)
  target_include_directories(test_badinput PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  gtest_discover_tests(test_badinput
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8"
               ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0"
               TIMEOUT 300)
endif()
>>>>>>> 48356bc (One file writer for every file: the real target behind links, metadata carried to the new file, folder synced, in-place with a backup copy where a rename would lose something, non-regular targets refused, 8.3 temporary names cleaned at the next save; the fault shim counts folder syncs, links and relative renames, and canaries prove each wrapper; sanitizer options appended)
