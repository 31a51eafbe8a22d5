# The program as its users start it (programMain, the real dialogs) in a Russian and in a C
# session: the texts of Qt's own dialogs and the fonts must not depend on the session.
vedom_require_targets(test_language ui)
add_executable(test_language ${CMAKE_CURRENT_LIST_DIR}/language_main.cpp
               ${CMAKE_CURRENT_LIST_DIR}/qttexts_test.cpp ${CMAKE_CURRENT_LIST_DIR}/fonts_test.cpp)
target_link_libraries(test_language PRIVATE ui GTest::gtest Qt6::Test Qt6::PrintSupport)
target_include_directories(test_language PRIVATE ${PROJECT_SOURCE_DIR}/tests)
target_compile_definitions(test_language PRIVATE SOURCE_DIR="${PROJECT_SOURCE_DIR}")
foreach(lang ru_RU.UTF-8 C.UTF-8)
  add_test(NAME ProgramLanguage.${lang} COMMAND test_language ${lang})
  set_tests_properties(ProgramLanguage.${lang} PROPERTIES TIMEOUT 120
    ENVIRONMENT_MODIFICATION
      "LANG=set:${lang};LC_ALL=unset:;LC_MESSAGES=unset:;LANGUAGE=unset:;QT_QPA_PLATFORM=set:offscreen;ASAN_OPTIONS=set:detect_leaks=0")
endforeach()
