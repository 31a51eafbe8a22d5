# cmake --install: the program, a launcher that gives each user a working directory made from the
# installed example on first start, the example itself (templates included), icons at the desktop's
# sizes, menu entry, software-centre entry and the package documents. Paths are taken at install
# time, so --prefix and DESTDIR are honoured.
include(GNUInstallDirs)
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/vedom-launch DESTINATION ${CMAKE_INSTALL_BINDIR})
# The launcher finds these beside bin/, so the place is fixed.
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/vedom-make-workdir DESTINATION libexec/vedom)
add_executable(vedom-error-box ${CMAKE_CURRENT_LIST_DIR}/errorbox.cpp)
target_link_libraries(vedom-error-box PRIVATE ui)
set_target_properties(vedom-error-box PROPERTIES SKIP_BUILD_RPATH ON INSTALL_RPATH "")
install(TARGETS vedom-error-box RUNTIME DESTINATION libexec/vedom)
# The placeholders that keep empty folders in git stay out; the folders come all the same.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/workdir/
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vedom/workdir PATTERN .keep EXCLUDE)

# The SVG is the design itself; the 32 px icon is committed (it is also the window's), and the
# desktop's other sizes are drawn from the SVG at build time.
set(VEDOM_ICON_SIZES 16 22 24 48 64 128 256)
set(icon_dir ${PROJECT_BINARY_DIR}/icons)
add_executable(vedom_icons ${CMAKE_CURRENT_LIST_DIR}/makeicons.cpp)
target_link_libraries(vedom_icons PRIVATE Qt6::Svg Qt6::Gui)
set(icon_files)
foreach(size ${VEDOM_ICON_SIZES})
  list(APPEND icon_files ${icon_dir}/${size}x${size}/apps/vedom.png)
  install(FILES ${icon_dir}/${size}x${size}/apps/vedom.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_command(OUTPUT ${icon_files}
                   # A sanitizer build's leak check would judge Qt's process-long caches.
                   COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
                           $<TARGET_FILE:vedom_icons> ${CMAKE_CURRENT_LIST_DIR}/vedom.svg
                           ${icon_dir} ${VEDOM_ICON_SIZES}
                   DEPENDS vedom_icons ${CMAKE_CURRENT_LIST_DIR}/vedom.svg VERBATIM)
add_custom_target(vedom_icon_files DEPENDS ${icon_files})
# Building the program builds what installing it needs.
add_dependencies(vedom vedom_icon_files vedom-error-box)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vedom.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vedom.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Completion of the commands in bash, where bash-completion looks for a command's own file.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vedom.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME vedom)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vedom.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo RENAME org.vedom.Vedomost.metainfo.xml)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vedom)
# Debian wants the changelog and the manual pages compressed at the highest level and without a
# time stamp.
set(gz_files)
foreach(doc changelog vedom.1 vedom-launch.1)
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/gz/${doc}.gz
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/gz
                     COMMAND gzip -9nc ${CMAKE_CURRENT_LIST_DIR}/${doc} > ${PROJECT_BINARY_DIR}/gz/${doc}.gz
                     DEPENDS ${CMAKE_CURRENT_LIST_DIR}/${doc})
  list(APPEND gz_files ${PROJECT_BINARY_DIR}/gz/${doc}.gz)
endforeach()
add_custom_target(vedom_gz_docs DEPENDS ${gz_files})
add_dependencies(vedom vedom_gz_docs)
install(FILES ${PROJECT_BINARY_DIR}/gz/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vedom)
install(FILES ${PROJECT_BINARY_DIR}/gz/vedom.1.gz ${PROJECT_BINARY_DIR}/gz/vedom-launch.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(CODE "
  set(VEDOM_LAUNCHER \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/vedom-launch\")
  set(entry \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications/vedom.desktop\")
  message(STATUS \"Installing: \${entry}\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/vedom.desktop.in\" \"\${entry}\" @ONLY)
")
