# The template dialog's placement on a real X server without a window manager: there the frame
# is unknown and Qt's own placement guesses one, which an explicit placement must not depend on.
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message(FATAL_ERROR "PrintFormPlacementOnX needs xvfb-run (package xvfb, scripts/setup)")
endif()
add_test(NAME PrintFormPlacementOnX
         COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24"
                 env QT_QPA_PLATFORM=xcb LANG=C.UTF-8 $<TARGET_FILE:test_dialogs>
                 --gtest_filter=PrintForm.EachShowingIsCentredOnTheMainWindowWithinTheScreen)
# Exactly the one test ran and passed: a renamed test must not leave an empty, passing run.
# libxkbcommon-x11 strndup()s a keymap name past the end of its buffer when the length bound is
# larger than the string, and the bytes behind it decide whether the sanitizer sees it: its
# strndup checks are off for this test only.
set_tests_properties(PrintFormPlacementOnX PROPERTIES TIMEOUT 60
                     PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\."
                     ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::strict_string_checks=0:intercept_strndup=0")
