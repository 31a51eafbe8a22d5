# Real faults on real media (see realfault.sh): each case is one test, skipped with its reason
# where the machine cannot set it up.
vedom_require_targets(realfaults ui testdoubles)
add_executable(realfault_run ${CMAKE_CURRENT_LIST_DIR}/realfaultrun.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/faults/savekinds.cpp)
target_link_libraries(realfault_run PRIVATE ui core engine testdoubles)
target_compile_definitions(realfault_run PRIVATE FAULTS_PREPARED)
foreach(case full_tmpfs readonly_folder readonly_file readonly_folder_full readonly_mount
             missing_folder fat_floppy fat_readonly)
  add_test(NAME realfaults.${case}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/realfault.sh ${case} $<TARGET_FILE:realfault_run>)
  set_tests_properties(realfaults.${case} PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 300
    ENVIRONMENT "LANG=C.UTF-8"
               ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
endforeach()
