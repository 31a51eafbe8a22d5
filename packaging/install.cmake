# cmake --install: the program, a launcher that gives each user a working directory made from the
# installed example on first start, the example itself (templates included), icon and menu entry.
# Paths are taken at install time, so --prefix and DESTDIR are honoured.
include(GNUInstallDirs)
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/vedom-launch DESTINATION ${CMAKE_INSTALL_BINDIR})
# The launcher finds it beside bin/, so the place is fixed.
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/vedom-make-workdir DESTINATION libexec/vedom)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vedom.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/workdir/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vedom/workdir)
install(CODE "
  set(VEDOM_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vedom-launch\")
  set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/vedom.desktop\")
  message(STATUS \"Installing: \${entry}\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/vedom.desktop.in\" \"\${entry}\" @ONLY)
")
