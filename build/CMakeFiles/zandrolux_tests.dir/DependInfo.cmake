
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/app/shell_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/app/shell_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/app/shell_test.cpp.o.d"
  "/work/main/tests/app/text_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/app/text_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/app/text_test.cpp.o.d"
  "/work/main/tests/assets/loader_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/assets/loader_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/assets/loader_test.cpp.o.d"
  "/work/main/tests/assets/sound_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/assets/sound_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/assets/sound_test.cpp.o.d"
  "/work/main/tests/frontend/badges_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/frontend/badges_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/frontend/badges_test.cpp.o.d"
  "/work/main/tests/frontend/catalogue_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/frontend/catalogue_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/frontend/catalogue_test.cpp.o.d"
  "/work/main/tests/frontend/in_game_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/frontend/in_game_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/frontend/in_game_test.cpp.o.d"
  "/work/main/tests/frontend/menu_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/frontend/menu_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/frontend/menu_test.cpp.o.d"
  "/work/main/tests/frontend/options_credits_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/frontend/options_credits_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/frontend/options_credits_test.cpp.o.d"
  "/work/main/tests/games/a_field_raid_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/games/a_field_raid_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/games/a_field_raid_test.cpp.o.d"
  "/work/main/tests/games/b_swinging_platforms_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/games/b_swinging_platforms_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/games/b_swinging_platforms_test.cpp.o.d"
  "/work/main/tests/games/soak_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/games/soak_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/games/soak_test.cpp.o.d"
  "/work/main/tests/games/turning_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/games/turning_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/games/turning_test.cpp.o.d"
  "/work/main/tests/games/w_brick_breaker_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/games/w_brick_breaker_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/games/w_brick_breaker_test.cpp.o.d"
  "/work/main/tests/games/x_missile_defence_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/games/x_missile_defence_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/games/x_missile_defence_test.cpp.o.d"
  "/work/main/tests/games/y_match_three_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/games/y_match_three_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/games/y_match_three_test.cpp.o.d"
  "/work/main/tests/input/controls_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/input/controls_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/input/controls_test.cpp.o.d"
  "/work/main/tests/platform/glfw_mapping_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/platform/glfw_mapping_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/platform/glfw_mapping_test.cpp.o.d"
  "/work/main/tests/platform/pixels_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/platform/pixels_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/platform/pixels_test.cpp.o.d"
  "/work/main/tests/save/state_file_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/save/state_file_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/save/state_file_test.cpp.o.d"
  "/work/main/tests/save/state_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/save/state_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/save/state_test.cpp.o.d"
  "/work/main/tests/services/particles_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/services/particles_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/services/particles_test.cpp.o.d"
  "/work/main/tests/services/scenery_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/services/scenery_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/services/scenery_test.cpp.o.d"
  "/work/main/tests/tools/data_files_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/tools/data_files_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/tools/data_files_test.cpp.o.d"
  "/work/main/tests/tools/sheet_assembler_test.cpp" "CMakeFiles/zandrolux_tests.dir/tests/tools/sheet_assembler_test.cpp.o" "gcc" "CMakeFiles/zandrolux_tests.dir/tests/tools/sheet_assembler_test.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/CMakeFiles/zandrolux_headless.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
