# The program's libraries, lowest first: the src/ folders each is made of (a folder's own files,
# not its subfolders') and what it links. The program, the tests, the benchmarks and the fuzz
# targets all build their libraries from these lists, so a file is compiled the same everywhere.
# Code may include only the headers of the layers its target links (see vedom_add_layers).
set(VEDOM_LAYERS platform core sheet journal enginecore engine ui cli)

# The platform without widgets: file access and the file writer, error texts, code pages, INI
# profile functions, SHA-256; QtCore, libacl and libcrypto only. Both the program's core and the
# engine's build on it.
set(VEDOM_LAYER_platform_DIRS platform)
find_package(OpenSSL REQUIRED)
set(VEDOM_LAYER_platform_LIBS Qt6::Core acl OpenSSL::Crypto)

# Payment list and settings. Qt Gui only for the list's editing steps (QUndoCommand); zlib for
# the rows a step keeps packed while they wait.
set(VEDOM_LAYER_core_DIRS list settings)
find_package(ZLIB REQUIRED)
set(VEDOM_LAYER_core_LIBS platform Qt6::Core Qt6::Gui ZLIB::ZLIB)

# Spreadsheets in and out: .xlsx and .ods containers through libzip (their sheets through Qt's
# XML stream reader), old .xls through libfreexl, .xlsx written by libxlsxwriter.
set(VEDOM_LAYER_sheet_DIRS sheet)
find_package(PkgConfig REQUIRED)
foreach(lib libzip freexl xlsxwriter)
  if(NOT TARGET PkgConfig::${lib})
    pkg_check_modules(${lib} REQUIRED IMPORTED_TARGET GLOBAL ${lib})
  endif()
endforeach()
set(VEDOM_LAYER_sheet_LIBS core Qt6::Core PkgConfig::libzip PkgConfig::xlsxwriter)
# The .xls helper's own main, built as a program of its own (vedom-xls), not into the layer.
set(VEDOM_LAYER_sheet_EXCLUDE "/src/sheet/xlshelpermain\\.cpp$")

# The journal of exports and saves, in SQLite through Qt SQL; no Gui, no Widgets.
set(VEDOM_LAYER_journal_DIRS journal)
set(VEDOM_LAYER_journal_LIBS core Qt6::Core Qt6::Sql)

# The report engine's core: template model, layout of the pages, output to PDF and prepared-report
# files. Qt Gui for fonts and painting, never Widgets; files are written through the platform's
# writer. It knows nothing of payments: list and settings are not linked, so not includable.
set(VEDOM_LAYER_enginecore_DIRS engine/model engine/layout engine/output)
# HarfBuzz's subsetter cuts the fonts a PDF embeds to the glyphs its pages use.
find_package(PkgConfig REQUIRED)
if(NOT TARGET PkgConfig::harfbuzz_subset)
  pkg_check_modules(harfbuzz_subset REQUIRED IMPORTED_TARGET GLOBAL harfbuzz-subset)
endif()
find_package(ZLIB REQUIRED)
# libhyphen (Debian's libhyphen-dev has no pkg-config file) breaks long words by Russian rules.
find_path(HYPHEN_INCLUDE_DIR hyphen.h)
find_library(HYPHEN_LIBRARY hyphen)
if(NOT HYPHEN_INCLUDE_DIR OR NOT HYPHEN_LIBRARY)
  message(FATAL_ERROR "libhyphen is missing: install libhyphen-dev (scripts/setup)")
endif()
if(NOT TARGET vedom_hyphen)
  add_library(vedom_hyphen INTERFACE IMPORTED GLOBAL)
  target_include_directories(vedom_hyphen INTERFACE ${HYPHEN_INCLUDE_DIR})
  target_link_libraries(vedom_hyphen INTERFACE ${HYPHEN_LIBRARY})
endif()
# A Type 1 font has no tables to subset: fontconfig finds its file, FreeType names its glyphs.
find_package(Fontconfig REQUIRED)
if(NOT TARGET PkgConfig::freetype2)
  pkg_check_modules(freetype2 REQUIRED IMPORTED_TARGET GLOBAL freetype2)
endif()
set(VEDOM_LAYER_enginecore_LIBS platform Qt6::Core Qt6::Gui PkgConfig::harfbuzz_subset ZLIB::ZLIB
    Fontconfig::Fontconfig PkgConfig::freetype2 vedom_hyphen)

# The engine's windows and printing on that core, with the facade the program calls.
set(VEDOM_LAYER_engine_DIRS engine engine/windows engine/print engine/preview engine/designer)
set(VEDOM_LAYER_engine_LIBS enginecore Qt6::Widgets Qt6::PrintSupport)

# The program's windows, dialogs and report data source; the executable adds only main.cpp.
set(VEDOM_LAYER_ui_DIRS platform/widgets dialogs report app app/mainwindow app/grid
    app/journalwindow)
set(VEDOM_LAYER_ui_LIBS core sheet journal engine Qt6::Widgets Qt6::PrintSupport)
# The grid's row header keeps Qt's own table of row positions up to date itself (rowheader.cpp).
set(VEDOM_LAYER_ui_PRIVATE_LIBS Qt6::WidgetsPrivate)
set(VEDOM_LAYER_ui_EXCLUDE "/src/app/main\\.cpp$")

# The commands run without a window, on the same libraries as the window.
set(VEDOM_LAYER_cli_DIRS cli)
set(VEDOM_LAYER_cli_LIBS ui sheet journal)

# vedom_layer_sources(<layer> <top> <var>): the layer's .cpp and .h files under <top>/src.
function(vedom_layer_sources layer top var)
  set(srcs)
  foreach(dir ${VEDOM_LAYER_${layer}_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${top}/src/${dir}/*.cpp ${top}/src/${dir}/*.h)
    list(APPEND srcs ${found})
  endforeach()
  foreach(ex ${VEDOM_LAYER_${layer}_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  set(${var} ${srcs} PARENT_SCOPE)
endfunction()

# vedom_add_layers(<top> <layer>...): one static library per layer, named after the layer. Each
# layer's folders must hold code, and every folder of src/ with code must belong to a layer: a
# folder left out of the lists would otherwise vanish from the build without a word.
# src/ itself is on no include path: each layer gets a folder of links to its own headers, under
# their src/ paths, and passes it on to what links the layer. A header of a layer not linked (a
# list header in the engine, a widget header in the platform) is then not found.
function(vedom_add_layers top)
  set(listed)
  foreach(layer ${VEDOM_LAYERS})
    foreach(dir ${VEDOM_LAYER_${layer}_DIRS})
      list(APPEND listed ${dir})
    endforeach()
  endforeach()
  file(GLOB_RECURSE all RELATIVE ${top}/src CONFIGURE_DEPENDS ${top}/src/*.cpp)
  foreach(f ${all})
    get_filename_component(dir ${f} DIRECTORY)
    if(NOT dir IN_LIST listed)
      message(FATAL_ERROR "src/${f}: its folder belongs to no layer in cmake/layers.cmake")
    endif()
  endforeach()

  foreach(layer ${ARGN})
    vedom_layer_sources(${layer} ${top} srcs)
    set(cpp ${srcs})
    list(FILTER cpp INCLUDE REGEX "\\.cpp$")
    if(NOT cpp)
      message(FATAL_ERROR "layer ${layer}: no sources in ${VEDOM_LAYER_${layer}_DIRS}")
    endif()
    add_library(${layer} STATIC ${srcs})
    set(headers ${srcs})
    list(FILTER headers INCLUDE REGEX "\\.h$")
    set(inc ${CMAKE_BINARY_DIR}/layerheaders/${layer})
    file(REMOVE_RECURSE ${inc})
    foreach(h ${headers})
      file(RELATIVE_PATH rel ${top}/src ${h})
      get_filename_component(reldir ${rel} DIRECTORY)
      file(MAKE_DIRECTORY ${inc}/${reldir})
      file(CREATE_LINK ${h} ${inc}/${rel} SYMBOLIC)
    endforeach()
    target_include_directories(${layer} PUBLIC ${inc})
    target_link_libraries(${layer} PUBLIC ${VEDOM_LAYER_${layer}_LIBS})
    # Libraries whose headers only the layer's own files include (Qt's private headers).
    if(VEDOM_LAYER_${layer}_PRIVATE_LIBS)
      target_link_libraries(${layer} PRIVATE ${VEDOM_LAYER_${layer}_PRIVATE_LIBS})
    endif()
  endforeach()
endfunction()
