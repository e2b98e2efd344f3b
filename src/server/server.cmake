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
  target_link_libraries(zandrolux_server_lib PUBLIC zandrolux_runcheck PkgConfig::ZX_HTTPLIB PkgConfig::ZX_SQLITE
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

  # The upload's judgement joins the fuzzing (scripts/fuzz server_upload), seeded with the demos
  # as a player would send them.
  if(ZX_FUZZ AND TARGET zandrolux_fuzz)
    add_executable(zandrolux_fuzz_server_upload fuzz/server_upload_fuzz.cpp $<TARGET_OBJECTS:zandrolux_core>)
    target_link_libraries(zandrolux_fuzz_server_upload PRIVATE zandrolux_server_lib zandrolux_headless)
    target_compile_options(zandrolux_fuzz_server_upload PRIVATE -fsanitize=fuzzer)
    target_link_options(zandrolux_fuzz_server_upload PRIVATE -fsanitize=fuzzer)
    set(ZX_SERVER_SEED_STAMP ${CMAKE_BINARY_DIR}/fuzz/server_seeds.stamp)
    add_custom_command(OUTPUT ${ZX_SERVER_SEED_STAMP}
      COMMAND bash -c "mkdir -p \"$1\" && for f in \"$2\"/*.zxrun; do { printf 'Bearer %064d\\nAnn\\n\\n'; cat \"$f\"; } > \"$1/$(basename \"$f\")\"; done"
              seeds ${ZX_FUZZ_SEEDS}/server_upload ${ZX_DATA_DIR}/demos
      COMMAND ${CMAKE_COMMAND} -E touch ${ZX_SERVER_SEED_STAMP}
      DEPENDS ${ZX_DEMO_STAMP} ${ZX_FUZZ_SEED_STAMP}
      VERBATIM)
    add_custom_target(zandrolux_fuzz_server_seeds DEPENDS ${ZX_SERVER_SEED_STAMP})
    # The demos are made by their own target first, so no other target plays them a second time.
    add_dependencies(zandrolux_fuzz_server_seeds zandrolux_demo_runs)
    add_dependencies(zandrolux_fuzz zandrolux_fuzz_server_upload zandrolux_fuzz_server_seeds)
  endif()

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
