# Writes the web bundle's service worker with the build's version in it.
#
#   cmake -DBUNDLE=<bundle folder> -DTEMPLATE=app/web/sw.js -P tools/stamp_service_worker.cmake
#
# The version is a digest of every file of the bundle but sw.js itself (names and contents), so it
# changes exactly when what a player downloads changes; the browser sees a new sw.js and replaces
# the cached game with the new build. Run it after every other file of the bundle is in place.
cmake_minimum_required(VERSION 3.25)

foreach(variable BUNDLE TEMPLATE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "stamp_service_worker: -D${variable}=... is missing")
  endif()
endforeach()
if(NOT IS_DIRECTORY "${BUNDLE}")
  message(FATAL_ERROR "stamp_service_worker: the bundle folder ${BUNDLE} does not exist")
endif()

file(GLOB_RECURSE files RELATIVE "${BUNDLE}" LIST_DIRECTORIES false "${BUNDLE}/*")
list(REMOVE_ITEM files sw.js)
list(SORT files)
set(listing "")
foreach(file IN LISTS files)
  file(SHA256 "${BUNDLE}/${file}" digest)
  string(APPEND listing "${file} ${digest}\n")
endforeach()
string(SHA256 version "${listing}")
string(SUBSTRING "${version}" 0 16 version)

file(READ "${TEMPLATE}" worker)
string(FIND "${worker}" "@LAMPLIGHT_BUNDLE_VERSION@" at)
if(at EQUAL -1)
  message(FATAL_ERROR "stamp_service_worker: ${TEMPLATE} has no @LAMPLIGHT_BUNDLE_VERSION@ to fill in")
endif()
string(REPLACE "@LAMPLIGHT_BUNDLE_VERSION@" "${version}" worker "${worker}")
# Written only when it changes, so a build that changed nothing leaves the bundle as it was.
set(written "")
if(EXISTS "${BUNDLE}/sw.js")
  file(READ "${BUNDLE}/sw.js" written)
endif()
if(NOT written STREQUAL worker)
  file(WRITE "${BUNDLE}/sw.js" "${worker}")
endif()
message(STATUS "Service worker of bundle version ${version}")
