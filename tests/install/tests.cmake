# The installed program as a desktop user meets it.
vedom_require_targets(InstallAndFirstStart vedom)
add_test(NAME InstallAndFirstStart
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_install.sh ${PROJECT_BINARY_DIR})
set_tests_properties(InstallAndFirstStart PROPERTIES TIMEOUT 60)

add_test(NAME MakeWorkdir COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_make_workdir.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(MakeWorkdir PROPERTIES TIMEOUT 60)

# The Debian package of this build, from cpack to a started program in an empty root.
add_test(NAME DebianPackage COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_package.sh ${PROJECT_BINARY_DIR})
set_tests_properties(DebianPackage PROPERTIES TIMEOUT 180)

add_test(NAME LibrarySearchPath
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_search_path.sh ${PROJECT_BINARY_DIR})
set_tests_properties(LibrarySearchPath PROPERTIES TIMEOUT 60)

add_test(NAME BashCompletion COMMAND ${CMAKE_CURRENT_LIST_DIR}/check_completion.sh ${PROJECT_SOURCE_DIR})
set_tests_properties(BashCompletion PROPERTIES TIMEOUT 60)
