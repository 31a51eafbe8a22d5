# Injected faults: an LD_PRELOAD shim fails chosen calls on files of one folder, and a driver
# saves every file kind through it (see faultdriver.cpp).
vedom_require_targets(test_faults core engine)
enable_language(C)
add_library(faultshim MODULE ${CMAKE_CURRENT_LIST_DIR}/faultshim.c)
# The shim sits in front of everything, sanitizer runtimes included, so it is never instrumented.
set_property(TARGET faultshim PROPERTY COMPILE_OPTIONS "")
set_property(TARGET faultshim PROPERTY LINK_OPTIONS "")
target_link_libraries(faultshim PRIVATE dl)

set(fault_defs FAULTS_PREPARED)
add_executable(fault_save ${CMAKE_CURRENT_LIST_DIR}/faultsave.cpp
               ${CMAKE_CURRENT_LIST_DIR}/savekinds.cpp)
target_link_libraries(fault_save PRIVATE core engine Qt6::Widgets)
target_compile_definitions(fault_save PRIVATE ${fault_defs})

add_executable(fault_probe ${CMAKE_CURRENT_LIST_DIR}/faultprobe.c)
set_property(TARGET fault_probe PROPERTY COMPILE_OPTIONS "")
set_property(TARGET fault_probe PROPERTY LINK_OPTIONS "")

add_executable(test_faults ${CMAKE_CURRENT_LIST_DIR}/faultdriver.cpp
               ${CMAKE_CURRENT_LIST_DIR}/shimcanary.cpp ${CMAKE_CURRENT_LIST_DIR}/savekinds.cpp)
target_link_libraries(test_faults PRIVATE testsupport core engine)
target_compile_definitions(test_faults PRIVATE
  FAULT_SAVE="$<TARGET_FILE:fault_save>" FAULT_SHIM="$<TARGET_FILE:faultshim>"
  FAULT_PROBE="$<TARGET_FILE:fault_probe>" ${fault_defs})
add_dependencies(test_faults fault_save faultshim fault_probe)
gtest_discover_tests(test_faults
  DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "LANG=C.UTF-8"
             ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0" TIMEOUT 900)
