# The program's commands, run as the built executable in a working directory of each test's own;
# the window's results to compare them with come from the same windows the app tests drive; the
# report of the check is also made in the process, in ranges of rows as the command makes it.
vedom_test(test_cli cli testsupport_gui cli ui testdoubles journal)
target_sources(test_cli PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/app/appfixture.cpp)
target_compile_definitions(test_cli PRIVATE VEDOM_BINARY="$<TARGET_FILE:vedom>")
add_dependencies(test_cli vedom)
