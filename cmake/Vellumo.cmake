# Precompiled Qt headers are off by default: measured with tools/build-time on 8 cores (gcc 12), the header every
# object must load (145 to 185 MB) cost more system time than it saved in parsing, and the clean build of the
# programs took 211 to 255 s with it against 154 s without.
option(VELLUMO_PRECOMPILED_HEADERS "Precompile the Qt and standard headers once and reuse them in every target" OFF)

# Our libraries compile a few sources at a time as one: a clean build parses Qt's headers once per batch instead of
# once per file, at the cost of rebuilding the batch when one of its files changes.
option(VELLUMO_UNITY_BUILD "Build the libraries' sources in batches" ON)
set(VELLUMO_UNITY_BATCH_SIZE 6 CACHE STRING "Sources per batch of a unity build")

# vellumo_precompiled_headers(TARGET): the Qt and standard headers nearly every file includes, compiled once in the
# platform library and reused by every other target (they all build with the same flags).
function(vellumo_precompiled_headers target)
  if(NOT VELLUMO_PRECOMPILED_HEADERS)
    return()
  endif()
  if(target STREQUAL "vellumo_platform")
    target_precompile_headers(${target} PRIVATE
      <algorithm> <functional> <memory> <mutex> <optional> <vector>
      <QByteArray> <QColor> <QDateTime> <QHash> <QImage> <QList> <QObject> <QPointer> <QQmlEngine> <QQuickItem>
      <QString> <QStringList> <QUrl> <QVariant>)
  else()
    target_precompile_headers(${target} REUSE_FROM vellumo_platform)
  endif()
endfunction()

# Every QML module is served from the import path each Qt 6.4 engine has built in, so that any engine (the
# programs', the tests') finds it by its name; qmllint and qmlcachegen read the modules from QT_QML_OUTPUT_DIRECTORY.
set(VELLUMO_QML_RESOURCE_PREFIX /qt-project.org/imports)

# vellumo_library(NAME [URI URI] DEPENDS ... SOURCES ... [QML ...]): a static library of the listed sources (relative
# to the calling folder). With a URI it is the QML module of that name: its C++ types (QML_ELEMENT and kin in their
# headers) and its QML files, which sit flat in the module whatever their folder, compiled ahead of time. Linking the
# library brings its static QML plugin along, so the module's types are registered in every program and test.
function(vellumo_library name)
  cmake_parse_arguments(ARG "" "URI" "DEPENDS;SOURCES;QML" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${name} PUBLIC ZX_USE_UTF8)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  vellumo_precompiled_headers(${name})
  if(VELLUMO_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELLUMO_UNITY_BATCH_SIZE})
  endif()
  if(ARG_URI)
    foreach(f IN LISTS ARG_QML)
      get_filename_component(base ${f} NAME)
      set_source_files_properties(${f} PROPERTIES QT_RESOURCE_ALIAS ${base})
    endforeach()
    # Our C++ items derive from Qt Quick's, and our types name those of the modules below: qmllint finds them
    # through these.
    set(dependencies QtQuick)
    foreach(dep IN LISTS ARG_DEPENDS)
      if(TARGET ${dep})
        get_target_property(dep_uri ${dep} QT_QML_MODULE_URI)
        if(dep_uri)
          list(APPEND dependencies ${dep_uri})
        endif()
      endif()
    endforeach()
    qt_add_qml_module(${name}
      URI ${ARG_URI}
      VERSION 1.0
      RESOURCE_PREFIX ${VELLUMO_QML_RESOURCE_PREFIX}
      DEPENDENCIES ${dependencies}
      QML_FILES ${ARG_QML})
    target_link_libraries(${name} INTERFACE ${name}plugin)
    # The compiled QML too: it is C++ that spends most of its time on the same Qt headers.
    if(VELLUMO_UNITY_BUILD AND TARGET ${name}_qmlcache)
      set_target_properties(${name}_qmlcache PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELLUMO_UNITY_BATCH_SIZE})
    endif()
    # The generated registration names each header by its file name alone.
    set(header_dirs "")
    foreach(f IN LISTS ARG_SOURCES)
      if(f MATCHES "\\.h$")
        get_filename_component(dir ${CMAKE_CURRENT_SOURCE_DIR}/${f} DIRECTORY)
        list(APPEND header_dirs ${dir})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES header_dirs)
    string(TOLOWER ${name} registrations)
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${registrations}_qmltyperegistrations.cpp
      TARGET_DIRECTORY ${name} PROPERTIES INCLUDE_DIRECTORIES "${header_dirs}")
  endif()
endfunction()

# vellumo_program(NAME SOURCE... LIBRARY LIB DISPLAY_NAME NAME BUNDLE_NAME NAME): a program of its own sources on
# top of LIB, with its bundle information.
function(vellumo_program name)
  cmake_parse_arguments(ARG "" "LIBRARY;DISPLAY_NAME;BUNDLE_NAME" "" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARY})
  vellumo_precompiled_headers(${name})
  vellumo_bundle_info(${name} "${ARG_DISPLAY_NAME}" "${ARG_BUNDLE_NAME}")
endfunction()

# vellumo_bundle_info(TARGET DISPLAY_NAME BUNDLE_NAME): compiles the program's bundle information into it.
function(vellumo_bundle_info target display_name bundle_name)
  set(VELLUMO_DISPLAY_NAME ${display_name})
  set(VELLUMO_BUNDLE_NAME ${bundle_name})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_bundle/Info.json)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/Info.json.in ${out} @ONLY)
  set_source_files_properties(${out} PROPERTIES QT_RESOURCE_ALIAS Info.json)
  qt_add_resources(${target} "${target}_bundle_info" PREFIX "/bundle" FILES ${out})
endfunction()

# vellumo_link_closure(TARGET OUT): every target TARGET links, directly or through others, ours and Qt's.
function(vellumo_link_closure target out)
  set(seen "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(imported ${current} IMPORTED)
    if(imported)
      continue()
    endif()
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(links ${current} ${property})
      foreach(link IN LISTS links)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        if(TARGET ${link})
          list(APPEND pending ${link})
        endif()
      endforeach()
    endforeach()
  endwhile()
  list(REMOVE_ITEM seen ${target})
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# vellumo_forbid_links(TARGET LIBRARY...): the layers hold only while TARGET links none of LIBRARY; configuring
# fails when it does.
function(vellumo_forbid_links target)
  vellumo_link_closure(${target} closure)
  foreach(library IN LISTS ARGN)
    if(library IN_LIST closure)
      message(FATAL_ERROR "${target} must not link ${library}, but it does through its libraries")
    endif()
  endforeach()
endfunction()
