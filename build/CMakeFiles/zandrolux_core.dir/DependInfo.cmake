
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/src/app/app.cpp" "CMakeFiles/zandrolux_core.dir/src/app/app.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/app/app.cpp.o.d"
  "/work/main/src/app/draw/draw_list.cpp" "CMakeFiles/zandrolux_core.dir/src/app/draw/draw_list.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/app/draw/draw_list.cpp.o.d"
  "/work/main/src/app/draw/render.cpp" "CMakeFiles/zandrolux_core.dir/src/app/draw/render.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/app/draw/render.cpp.o.d"
  "/work/main/src/app/draw/text.cpp" "CMakeFiles/zandrolux_core.dir/src/app/draw/text.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/app/draw/text.cpp.o.d"
  "/work/main/src/app/game_table.cpp" "CMakeFiles/zandrolux_core.dir/src/app/game_table.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/app/game_table.cpp.o.d"
  "/work/main/src/assets/loader.cpp" "CMakeFiles/zandrolux_core.dir/src/assets/loader.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/assets/loader.cpp.o.d"
  "/work/main/src/assets/sound.cpp" "CMakeFiles/zandrolux_core.dir/src/assets/sound.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/assets/sound.cpp.o.d"
  "/work/main/src/frontend/badges.cpp" "CMakeFiles/zandrolux_core.dir/src/frontend/badges.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/frontend/badges.cpp.o.d"
  "/work/main/src/frontend/catalogue.cpp" "CMakeFiles/zandrolux_core.dir/src/frontend/catalogue.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/frontend/catalogue.cpp.o.d"
  "/work/main/src/frontend/in_game.cpp" "CMakeFiles/zandrolux_core.dir/src/frontend/in_game.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/frontend/in_game.cpp.o.d"
  "/work/main/src/frontend/menu.cpp" "CMakeFiles/zandrolux_core.dir/src/frontend/menu.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/frontend/menu.cpp.o.d"
  "/work/main/src/frontend/options_credits.cpp" "CMakeFiles/zandrolux_core.dir/src/frontend/options_credits.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/frontend/options_credits.cpp.o.d"
  "/work/main/src/games/a_field_raid.cpp" "CMakeFiles/zandrolux_core.dir/src/games/a_field_raid.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/a_field_raid.cpp.o.d"
  "/work/main/src/games/b_swinging_platforms.cpp" "CMakeFiles/zandrolux_core.dir/src/games/b_swinging_platforms.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/b_swinging_platforms.cpp.o.d"
  "/work/main/src/games/c_rolling_path.cpp" "CMakeFiles/zandrolux_core.dir/src/games/c_rolling_path.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/c_rolling_path.cpp.o.d"
  "/work/main/src/games/d_stealth_sabotage.cpp" "CMakeFiles/zandrolux_core.dir/src/games/d_stealth_sabotage.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/d_stealth_sabotage.cpp.o.d"
  "/work/main/src/games/e_platform_errands.cpp" "CMakeFiles/zandrolux_core.dir/src/games/e_platform_errands.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/e_platform_errands.cpp.o.d"
  "/work/main/src/games/f_dodging_swimmer.cpp" "CMakeFiles/zandrolux_core.dir/src/games/f_dodging_swimmer.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/f_dodging_swimmer.cpp.o.d"
  "/work/main/src/games/g_golf.cpp" "CMakeFiles/zandrolux_core.dir/src/games/g_golf.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/g_golf.cpp.o.d"
  "/work/main/src/games/h_sheep_pen.cpp" "CMakeFiles/zandrolux_core.dir/src/games/h_sheep_pen.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/h_sheep_pen.cpp.o.d"
  "/work/main/src/games/i_chain_explosions.cpp" "CMakeFiles/zandrolux_core.dir/src/games/i_chain_explosions.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/i_chain_explosions.cpp.o.d"
  "/work/main/src/games/j_robot_wrestling.cpp" "CMakeFiles/zandrolux_core.dir/src/games/j_robot_wrestling.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/j_robot_wrestling.cpp.o.d"
  "/work/main/src/games/k_tethered_hook.cpp" "CMakeFiles/zandrolux_core.dir/src/games/k_tethered_hook.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/k_tethered_hook.cpp.o.d"
  "/work/main/src/games/l_delayed_steering.cpp" "CMakeFiles/zandrolux_core.dir/src/games/l_delayed_steering.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/l_delayed_steering.cpp.o.d"
  "/work/main/src/games/m_dungeon_crawl.cpp" "CMakeFiles/zandrolux_core.dir/src/games/m_dungeon_crawl.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/m_dungeon_crawl.cpp.o.d"
  "/work/main/src/games/n_tunnel_flight.cpp" "CMakeFiles/zandrolux_core.dir/src/games/n_tunnel_flight.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/n_tunnel_flight.cpp.o.d"
  "/work/main/src/games/o_room_shooter.cpp" "CMakeFiles/zandrolux_core.dir/src/games/o_room_shooter.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/o_room_shooter.cpp.o.d"
  "/work/main/src/games/p_crumbling_tiles.cpp" "CMakeFiles/zandrolux_core.dir/src/games/p_crumbling_tiles.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/p_crumbling_tiles.cpp.o.d"
  "/work/main/src/games/q_floor_melting.cpp" "CMakeFiles/zandrolux_core.dir/src/games/q_floor_melting.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/q_floor_melting.cpp.o.d"
  "/work/main/src/games/r_ball_smashing.cpp" "CMakeFiles/zandrolux_core.dir/src/games/r_ball_smashing.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/r_ball_smashing.cpp.o.d"
  "/work/main/src/games/s_cave_shooter.cpp" "CMakeFiles/zandrolux_core.dir/src/games/s_cave_shooter.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/s_cave_shooter.cpp.o.d"
  "/work/main/src/games/t_cave_flyer.cpp" "CMakeFiles/zandrolux_core.dir/src/games/t_cave_flyer.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/t_cave_flyer.cpp.o.d"
  "/work/main/src/games/turning.cpp" "CMakeFiles/zandrolux_core.dir/src/games/turning.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/turning.cpp.o.d"
  "/work/main/src/games/u_planet_shield.cpp" "CMakeFiles/zandrolux_core.dir/src/games/u_planet_shield.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/u_planet_shield.cpp.o.d"
  "/work/main/src/games/v_swirl_shooter.cpp" "CMakeFiles/zandrolux_core.dir/src/games/v_swirl_shooter.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/v_swirl_shooter.cpp.o.d"
  "/work/main/src/games/w_brick_breaker.cpp" "CMakeFiles/zandrolux_core.dir/src/games/w_brick_breaker.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/w_brick_breaker.cpp.o.d"
  "/work/main/src/games/x_missile_defence.cpp" "CMakeFiles/zandrolux_core.dir/src/games/x_missile_defence.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/x_missile_defence.cpp.o.d"
  "/work/main/src/games/y_match_three.cpp" "CMakeFiles/zandrolux_core.dir/src/games/y_match_three.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/y_match_three.cpp.o.d"
  "/work/main/src/games/z_parcel_sorting.cpp" "CMakeFiles/zandrolux_core.dir/src/games/z_parcel_sorting.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/games/z_parcel_sorting.cpp.o.d"
  "/work/main/src/input/controls.cpp" "CMakeFiles/zandrolux_core.dir/src/input/controls.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/input/controls.cpp.o.d"
  "/work/main/src/platform/app_base.cpp" "CMakeFiles/zandrolux_core.dir/src/platform/app_base.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/platform/app_base.cpp.o.d"
  "/work/main/src/platform/rng.cpp" "CMakeFiles/zandrolux_core.dir/src/platform/rng.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/platform/rng.cpp.o.d"
  "/work/main/src/platform/state_file.cpp" "CMakeFiles/zandrolux_core.dir/src/platform/state_file.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/platform/state_file.cpp.o.d"
  "/work/main/src/save/state.cpp" "CMakeFiles/zandrolux_core.dir/src/save/state.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/save/state.cpp.o.d"
  "/work/main/src/services/particles.cpp" "CMakeFiles/zandrolux_core.dir/src/services/particles.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/services/particles.cpp.o.d"
  "/work/main/src/services/scenery.cpp" "CMakeFiles/zandrolux_core.dir/src/services/scenery.cpp.o" "gcc" "CMakeFiles/zandrolux_core.dir/src/services/scenery.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")
