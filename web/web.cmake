# The browser build's executable: game.js, game.wasm and game.data (the assets, packed once)
# in build/web/site, with the page, the bridge to the browser's services, the manifest, the
# icons and the service worker that web/make_site.py writes beside them.
add_executable(valomir app/web_main.cpp)
target_link_libraries(valomir PRIVATE valomir_app)
set(VALOMIR_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set_target_properties(valomir PROPERTIES OUTPUT_NAME game SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${VALOMIR_SITE_DIR})
# The assets at /assets of the browser's file system; the fonts are the shipped DejaVu
# faces, as in a run from the build folder.
file(GLOB_RECURSE VALOMIR_ASSET_FILES CONFIGURE_DEPENDS ${VALOMIR_ASSETS_DIR}/*)
target_link_options(valomir PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -lidbfs.js
  "--preload-file=${VALOMIR_ASSETS_DIR}@/assets"
  "-sEXPORTED_FUNCTIONS=_main,_valomirStart,_valomirDrive,_valomirWhere,_valomirDraws,_valomirTimeFrames,_valomirFetchDone,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS,UTF8ToString,stringToNewUTF8"
  "--js-library=${CMAKE_CURRENT_SOURCE_DIR}/web/sdl_deps.js"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=valomir_sdl_audio_deps")
set_property(TARGET valomir APPEND PROPERTY LINK_DEPENDS ${VALOMIR_ASSET_FILES})

set(VALOMIR_WEB_PAGE_FILES ${CMAKE_CURRENT_SOURCE_DIR}/web/index.html
  ${CMAKE_CURRENT_SOURCE_DIR}/web/bridge.js ${CMAKE_CURRENT_SOURCE_DIR}/web/manifest.webmanifest
  ${CMAKE_CURRENT_SOURCE_DIR}/web/sw.js ${CMAKE_CURRENT_SOURCE_DIR}/web/make_site.py)
# Written again whenever the game or a page file changes (sw.js names the build's contents).
add_custom_command(OUTPUT ${VALOMIR_SITE_DIR}/sw.js
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web/make_site.py
    --source ${CMAKE_CURRENT_SOURCE_DIR} --site ${VALOMIR_SITE_DIR} --version ${PROJECT_VERSION}
  DEPENDS valomir ${VALOMIR_WEB_PAGE_FILES}
  COMMENT "Writing the page, manifest and service worker" VERBATIM)
add_custom_target(valomir_site ALL DEPENDS ${VALOMIR_SITE_DIR}/sw.js)

# The floor of the first-frame figure (tests/web): a blank SDL canvas page, same libraries.
add_executable(floor_blank web/floor_blank.c)
target_link_libraries(floor_blank PRIVATE SDL2::SDL2-static)
set_target_properties(floor_blank PROPERTIES OUTPUT_NAME floor SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/floor)
target_link_options(floor_blank PRIVATE -sENVIRONMENT=web
  "--js-library=${CMAKE_CURRENT_SOURCE_DIR}/web/sdl_deps.js"
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=valomir_sdl_audio_deps")
add_custom_command(TARGET floor_blank POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web/floor.html
    ${CMAKE_BINARY_DIR}/floor/index.html VERBATIM)
