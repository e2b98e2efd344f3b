# ---- zandrolux-server: the score server (SQLite or PostgreSQL, HTTP through cpp-httplib) ----
# Built beside the game by default and installed with it; ZX_BUILD_SERVER=OFF leaves it out.
option(ZX_BUILD_SERVER "Build the score server zandrolux-server" ON)
if(ZX_BUILD_SERVER AND NOT EMSCRIPTEN)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(ZX_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  pkg_check_modules(ZX_SQLITE REQUIRED IMPORTED_TARGET sqlite3)
  pkg_check_modules(ZX_SODIUM REQUIRED IMPORTED_TARGET libsodium)
  pkg_check_modules(ZX_PQ REQUIRED IMPORTED_TARGET libpq)
  find_package(nlohmann_json 3 REQUIRED)
  find_package(Threads REQUIRED)

  # Everything but main(): the server, its tests and its fuzz target share it.
  add_library(zandrolux_server_lib STATIC
    src/server/api.cpp src/server/checker.cpp src/server/db.cpp src/server/rules.cpp
    src/server/settings.cpp src/server/store.cpp src/server/upload.cpp)
  target_include_directories(zandrolux_server_lib PUBLIC src)
  target_link_libraries(zandrolux_server_lib PUBLIC PkgConfig::ZX_HTTPLIB PkgConfig::ZX_SQLITE
    PkgConfig::ZX_SODIUM PkgConfig::ZX_PQ nlohmann_json::nlohmann_json Threads::Threads)

  add_executable(zandrolux-server src/server/main.cpp $<TARGET_OBJECTS:zandrolux_core>)
  target_link_libraries(zandrolux-server PRIVATE zandrolux_server_lib zandrolux_headless)
  # It judges runs by the demos beside it.
  add_dependencies(zandrolux-server zandrolux_demo_runs)
  install(TARGETS zandrolux-server RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(NOT ZX_BUILD_GAME)
    install(DIRECTORY ${ZX_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zandrolux)
  endif()

  # Players' runs for the tests and the load generator (a demo's tape is refused as a demo).
  add_executable(zandrolux_server_bench bench/server/load.cpp $<TARGET_OBJECTS:zandrolux_core>)
  target_link_libraries(zandrolux_server_bench PRIVATE zandrolux_server_lib zandrolux_headless)

  if(ZX_BUILD_TESTS)
    target_link_libraries(zandrolux_tests PRIVATE zandrolux_server_lib)
    add_dependencies(zandrolux_tests zandrolux-server zandrolux_server_bench)
    # The real server on 127.0.0.1 over SQLite: uploads, refusals, limits, kill -9.
    add_test(NAME server_sqlite COMMAND bash ${CMAKE_SOURCE_DIR}/tests/server/server_test.sh ${CMAKE_BINARY_DIR} sqlite)
    # The same over a throwaway PostgreSQL cluster, with two servers and two checkers on one database.
    add_test(NAME server_postgres COMMAND bash ${CMAKE_SOURCE_DIR}/tests/server/server_test.sh ${CMAKE_BINARY_DIR} postgres)
    set_tests_properties(server_sqlite server_postgres PROPERTIES TIMEOUT 900)
  endif()
endif()
