# Turns the text sources in content/ into the game's data folder (${ZX_DATA_DIR}) at build time:
#  - every SVG under content/images/ -> NAME.png, NAME-hd.png, NAME-hd2.png (1x, 2x, 4x),
#  - the per-game sprite fragments content/sprites/*.svg -> six assembled sheets sprt_0..sprt_5,
#  - the pixel font content/font/glyphs.txt -> fonts/shadow_editundo{,-hd,-hd2}.png,
#  - the sound recipes content/sfx/NNN.txt and content/sfx/GG/NNN.txt -> sfx/NNN.wav, sfx/GG/NNN.wav.
# Each output set has its own command, so touching one source rebuilds only what it feeds.

find_program(ZX_RSVG_CONVERT rsvg-convert)
if(NOT ZX_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: run scripts/install-deps (package librsvg2-bin)")
endif()

set(ZX_CONTENT_DIR ${CMAKE_SOURCE_DIR}/content)
set(ZX_SHEET_DIR ${CMAKE_BINARY_DIR}/sheets)
set(ZX_DATA_OUTPUTS "")

# ---- the generators ----
add_executable(zx_sheets ${CMAKE_CURRENT_LIST_DIR}/sheet_main.cpp)
add_executable(zx_fontgen ${CMAKE_CURRENT_LIST_DIR}/fontgen.cpp)
add_executable(zx_sfxgen ${CMAKE_CURRENT_LIST_DIR}/sfxgen.cpp)

# Renders one SVG at the three resolution levels into ${ZX_DATA_DIR}/<base>{,-hd,-hd2}.png.
function(zx_render_svg svg base)
  set(out1 ${ZX_DATA_DIR}/${base}.png)
  set(out2 ${ZX_DATA_DIR}/${base}-hd.png)
  set(out4 ${ZX_DATA_DIR}/${base}-hd2.png)
  get_filename_component(outdir ${out1} DIRECTORY)
  add_custom_command(
    OUTPUT ${out1} ${out2} ${out4}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${outdir}
    COMMAND ${ZX_RSVG_CONVERT} -z 1 -o ${out1} ${svg}
    COMMAND ${ZX_RSVG_CONVERT} -z 2 -o ${out2} ${svg}
    COMMAND ${ZX_RSVG_CONVERT} -z 4 -o ${out4} ${svg}
    DEPENDS ${svg}
    COMMENT "Rendering ${base}"
    VERBATIM)
  set(ZX_DATA_OUTPUTS ${ZX_DATA_OUTPUTS} ${out1} ${out2} ${out4} PARENT_SCOPE)
endfunction()

# ---- shared art ----
file(GLOB_RECURSE ZX_IMAGE_SVGS CONFIGURE_DEPENDS ${ZX_CONTENT_DIR}/images/*.svg)
list(SORT ZX_IMAGE_SVGS)
foreach(svg IN LISTS ZX_IMAGE_SVGS)
  file(RELATIVE_PATH rel ${ZX_CONTENT_DIR}/images ${svg})
  string(REGEX REPLACE "\\.svg$" "" base ${rel})
  zx_render_svg(${svg} ${base})
endforeach()

# ---- sprite sheets, assembled from every game's fragment file ----
file(GLOB ZX_SPRITE_FRAGMENTS CONFIGURE_DEPENDS ${ZX_CONTENT_DIR}/sprites/*.svg)
list(SORT ZX_SPRITE_FRAGMENTS)
set(ZX_SHEET_SVGS "")
foreach(k RANGE 0 5)
  list(APPEND ZX_SHEET_SVGS ${ZX_SHEET_DIR}/sprt_${k}.svg)
endforeach()
# The assembler validates every fragment and rewrites a sheet only when its text changes, so a
# fragment edit re-renders just the sheets it lands on (the cheap assembly itself may run again).
add_custom_command(
  OUTPUT ${ZX_SHEET_SVGS}
  COMMAND zx_sheets ${ZX_SHEET_DIR} ${ZX_SPRITE_FRAGMENTS}
  DEPENDS zx_sheets ${ZX_SPRITE_FRAGMENTS}
  COMMENT "Assembling sprite sheets from content/sprites"
  VERBATIM)
foreach(k RANGE 0 5)
  set(sheet ${ZX_SHEET_DIR}/sprt_${k}.svg)
  set(out1 ${ZX_DATA_DIR}/sprt_${k}.png)
  set(out2 ${ZX_DATA_DIR}/sprt_${k}-hd.png)
  set(out4 ${ZX_DATA_DIR}/sprt_${k}-hd2.png)
  add_custom_command(
    OUTPUT ${out1} ${out2} ${out4}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZX_DATA_DIR}
    COMMAND ${ZX_RSVG_CONVERT} -z 1 -o ${out1} ${sheet}
    COMMAND ${ZX_RSVG_CONVERT} -z 2 -o ${out2} ${sheet}
    COMMAND ${ZX_RSVG_CONVERT} -z 4 -o ${out4} ${sheet}
    DEPENDS ${sheet}
    COMMENT "Rendering sprt_${k}"
    VERBATIM)
  list(APPEND ZX_DATA_OUTPUTS ${out1} ${out2} ${out4})
endforeach()

# ---- pixel font ----
set(ZX_FONT_BASE ${ZX_DATA_DIR}/fonts/shadow_editundo)
add_custom_command(
  OUTPUT ${ZX_FONT_BASE}.png ${ZX_FONT_BASE}-hd.png ${ZX_FONT_BASE}-hd2.png
  COMMAND zx_fontgen ${ZX_CONTENT_DIR}/font/glyphs.txt ${ZX_FONT_BASE}
  DEPENDS zx_fontgen ${ZX_CONTENT_DIR}/font/glyphs.txt
  COMMENT "Drawing the pixel font"
  VERBATIM)
list(APPEND ZX_DATA_OUTPUTS ${ZX_FONT_BASE}.png ${ZX_FONT_BASE}-hd.png ${ZX_FONT_BASE}-hd2.png)

# ---- sound effects: shared ones in content/sfx/, a game's own in content/sfx/GG/ ----
file(GLOB_RECURSE ZX_SFX_RECIPES CONFIGURE_DEPENDS ${ZX_CONTENT_DIR}/sfx/*.txt)
list(SORT ZX_SFX_RECIPES)
foreach(recipe IN LISTS ZX_SFX_RECIPES)
  file(RELATIVE_PATH rel ${ZX_CONTENT_DIR}/sfx ${recipe})
  string(REGEX REPLACE "\\.txt$" ".wav" rel ${rel})
  set(wav ${ZX_DATA_DIR}/sfx/${rel})
  add_custom_command(
    OUTPUT ${wav}
    COMMAND zx_sfxgen ${recipe} ${wav}
    DEPENDS zx_sfxgen ${recipe}
    COMMENT "Synthesising sfx/${rel}"
    VERBATIM)
  list(APPEND ZX_DATA_OUTPUTS ${wav})
endforeach()

add_custom_target(zandrolux_data ALL DEPENDS ${ZX_DATA_OUTPUTS})
