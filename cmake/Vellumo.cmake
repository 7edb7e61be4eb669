# vellumo_precompiled_headers(TARGET): the Qt and standard headers nearly every file includes, compiled once in the
# platform library and reused by every other target (they all build with the same flags).
function(vellumo_precompiled_headers target)
  if(target STREQUAL "vellumo_platform")
    target_precompile_headers(${target} PRIVATE
      <algorithm> <functional> <memory> <mutex> <optional> <vector>
      <QByteArray> <QColor> <QDateTime> <QHash> <QImage> <QList> <QObject> <QPointer> <QQmlEngine> <QQuickItem>
      <QString> <QStringList> <QUrl> <QVariant>)
  else()
    target_precompile_headers(${target} REUSE_FROM vellumo_platform)
  endif()
endfunction()

# vellumo_library(NAME DEPENDS ... SOURCES ... [QML ...]): a static library of the listed sources (relative to the
# calling folder), with its QML files served flat under qrc:/vellumo/ so that every view finds every other by name.
function(vellumo_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;SOURCES;QML" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(${name} PUBLIC ZX_USE_UTF8)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  vellumo_precompiled_headers(${name})
  if(ARG_QML)
    foreach(f IN LISTS ARG_QML)
      get_filename_component(base ${f} NAME)
      set_source_files_properties(${f} PROPERTIES QT_RESOURCE_ALIAS ${base})
    endforeach()
    qt_add_resources(${name} "${name}_qml" PREFIX "/vellumo" FILES ${ARG_QML})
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
