# The browser build, after the game's folders: the program `rummy` as the page's script.
# The page's files: rummy.js (the loader), rummy.wasm, rummy.data (assets and the font) and the
# page itself (with its service worker and manifest), written next to them; scripts/web.sh lays
# them out for serving (scripts/web/stage.mjs).
set(web_dir ${PROJECT_SOURCE_DIR}/platform/web)
set(font_dir /usr/share/fonts/truetype/dejavu)
set_target_properties(rummy PROPERTIES SUFFIX ".js")
target_link_options(rummy PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js
  # SDL draws with WebGL 1 alone: enabling each of the browser's extensions would cost the
  # start tens of milliseconds.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  -sEXIT_RUNTIME=0
  # The page's tests read the preference file through Module.FS, and ask the program where
  # things are on the screen (app/PageGuide.cpp) when they play by touch.
  -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString
  -sEXPORTED_FUNCTIONS=_main,_rummy_screen_guide
  # SDL's audio needs these two of emscripten's library (a file: their names begin with "$").
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${web_dir}/library-functions.json
  "SHELL:--pre-js ${web_dir}/pre.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${font_dir}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${font_dir}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET rummy APPEND PROPERTY LINK_DEPENDS ${web_dir}/pre.js)
# `web`: the program and the page beside it.
add_custom_target(web ALL
  COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/index.html ${web_dir}/page.js ${web_dir}/page.css
          ${web_dir}/sw.js ${web_dir}/manifest.webmanifest $<TARGET_FILE_DIR:rummy>
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${web_dir}/versions $<TARGET_FILE_DIR:rummy>/versions
  DEPENDS rummy
  COMMENT "The page beside the program")
