# The Windows program: one self-contained .exe (static Qt, libcurl and libcrypto, the MinGW runtime
# linked in) that imports only Windows' own DLLs; a window program with its icon, version resource and
# manifest; and the zip that users download. Cross-built with tools/windows/build.sh.
enable_language(RC)

# Cross-built programs run under Wine when CTest runs them (tests/wine/tests.cmake).
if(CMAKE_CROSSCOMPILING)
  set(CMAKE_CROSSCOMPILING_EMULATOR bash ${PROJECT_SOURCE_DIR}/tests/wine/run-test.sh)
endif()

# Static Qt links its plugins into each program: the ones the program uses, no more.
function(suichuan_import_qt_plugins target)
  qt_import_plugins(${target} NO_DEFAULT
    INCLUDE Qt6::QWindowsIntegrationPlugin Qt6::QWindowsVistaStylePlugin Qt6::QGifPlugin ${ARGN})
endfunction()

function(suichuan_windows_program target)
  set(SUICHUAN_WINDOWS_RESOURCES ${PROJECT_SOURCE_DIR}/resources/windows)
  configure_file(${SUICHUAN_WINDOWS_RESOURCES}/suichuan-editor.rc.in
    ${CMAKE_CURRENT_BINARY_DIR}/windows/suichuan-editor.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/windows/suichuan-editor.rc)
  # The tests run the very file that is shipped: without its symbol table, a third of the size.
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  target_link_options(${target} PRIVATE -s)
  suichuan_import_qt_plugins(${target})

  set(zip ${CMAKE_BINARY_DIR}/suichuan-editor-${PROJECT_VERSION}-windows-x86_64.zip)
  add_custom_command(OUTPUT ${zip}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
    COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip -- $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    DEPENDS ${target}
    COMMENT "Packing ${zip}")
  add_custom_target(windows-zip ALL DEPENDS ${zip})
endfunction()
