# The page as an app, after the packaging (web/game.cmake), which writes its manifest under the
# game's name: its icons, styles and script beside the page, then the offline worker listing
# every file the page needs, and the gzip copies beside the brotli ones.
set(app_files
  ${CMAKE_SOURCE_DIR}/web/app.js ${CMAKE_SOURCE_DIR}/web/launch.js ${CMAKE_SOURCE_DIR}/web/app.css
  ${CMAKE_SOURCE_DIR}/web/icons/favicon.ico
  ${CMAKE_SOURCE_DIR}/web/icons/icon-192.png ${CMAKE_SOURCE_DIR}/web/icons/icon-512.png
  ${CMAKE_SOURCE_DIR}/web/icons/icon-maskable-512.png
  ${CMAKE_SOURCE_DIR}/web/icons/apple-touch-icon.png)
find_program(BROTLI brotli REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${app_files} ${CMAKE_BINARY_DIR}
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/offline.py ${CMAKE_BINARY_DIR}
          ${CMAKE_SOURCE_DIR}/web/sw.js ${app_files} ${CMAKE_BINARY_DIR}/manifest.webmanifest
  DEPENDS "${package_stamp}" ${app_files} ${CMAKE_SOURCE_DIR}/web/sw.js
          ${CMAKE_SOURCE_DIR}/web/intact.js
          ${CMAKE_SOURCE_DIR}/web/offline.py
  COMMENT "The offline worker and the gzip copies"
  VERBATIM)
add_custom_target(web-app ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)
