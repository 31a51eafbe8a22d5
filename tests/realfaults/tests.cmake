# Real faults on real media (see realfault.sh): each case is one test, skipped with its reason
# where the machine cannot set it up.
<<<<<<< HEAD
vedom_require_targets(realfaults ui)
add_executable(realfault_run ${CMAKE_CURRENT_LIST_DIR}/realfaultrun.cpp
               ${CMAKE_CURRENT_SOURCE_DIR}/faults/savekinds.cpp)
target_link_libraries(realfault_run PRIVATE ui core engine)
target_compile_definitions(realfault_run PRIVATE FAULTS_PREPARED)
foreach(case full_tmpfs readonly_folder readonly_file readonly_folder_full readonly_mount
             missing_folder fat_floppy fat_readonly)
  add_test(NAME realfaults.${case}
           COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/realfault.sh ${case} $<TARGET_FILE:realfault_run>)
  set_tests_properties(realfaults.${case} PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 300
    ENVIRONMENT "LANG=C.UTF-8;ASAN_OPTIONS=detect_leaks=0")
endforeach()
=======
if(TARGET ui)
  add_executable(realfault_run ${CMAKE_CURRENT_LIST_DIR}/realfaultrun.cpp
                 ${CMAKE_CURRENT_SOURCE_DIR}/faults/savekinds.cpp)
  target_link_libraries(realfault_run PRIVATE ui core engine)
  if(EXISTS ${PROJECT_SOURCE_DIR}/src/engine/preparedfile.cpp)
    target_compile_definitions(realfault_run PRIVATE FAULTS_PREPARED)
  endif()
  foreach(case full_tmpfs readonly_folder readonly_file readonly_folder_full readonly_mount
               missing_folder fat_floppy fat_readonly)
    add_test(NAME realfaults.${case}
             COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/realfault.sh ${case} $<TARGET_FILE:realfault_run>)
    set_tests_properties(realfaults.${case} PROPERTIES
      SKIP_RETURN_CODE 77 TIMEOUT 300
      ENVIRONMENT "LANG=C.UTF-8"
               ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
  endforeach()
endif()
>>>>>>> 48356bc (One file writer for every file: the real target behind links, metadata carried to the new file, folder synced, in-place with a backup copy where a rename would lose something, non-regular targets refused, 8.3 temporary names cleaned at the next save; the fault shim counts folder syncs, links and relative renames, and canaries prove each wrapper; sanitizer options appended)
