# The Windows build's tests run under Wine, with run-test.sh as CTest's emulator: all in one Wine
# session (session.sh: a prefix of the build's own and a virtual X screen), started first and ended
# last. The Linux programs that tests start (nginx, vsftpd, mount, openssl) come through the host
# helper that the Linux build makes.
set(SUICHUAN_HOST_HELPER "" CACHE FILEPATH
  "The Linux build's tests/support/suichuan-host-helper, for the Windows tests under Wine")
set(wine_prefix ${CMAKE_BINARY_DIR}/wineprefix)

add_test(NAME wine_session_start COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/session.sh start ${wine_prefix})
set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 300)
add_test(NAME wine_session_stop COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/session.sh stop ${wine_prefix})
set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine)

get_property(windows_tests DIRECTORY PROPERTY TESTS)
list(REMOVE_ITEM windows_tests wine_session_start wine_session_stop)
foreach(test IN LISTS windows_tests)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
    "SUICHUAN_WINEPREFIX=${wine_prefix}" "SUICHUAN_HOST_HELPER_PROGRAM=${SUICHUAN_HOST_HELPER}")
  set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED wine)
endforeach()

# Windows that share one screen take turns: one program's window coming to the front while another
# program's test clicks or types in its own makes that test fail now and then.
set_property(TEST test_captions test_catalogue test_editor test_fonts test_infowindows test_lifecycle test_online test_script_box test_skin
  test_ticker test_update test_server_folder_window test_folder_check_window e2e_editor_wine APPEND PROPERTY RESOURCE_LOCK wine_screen)
