# Sources are listed, not globbed: each folder that builds a target keeps a
# Sources.cmake that sets `listed_sources` to its .cpp files (paths relative
# to that folder), so a new file is a reviewed line. scripts/check-sources.sh
# (run by the tests) names a file on disk that no list holds.
#
#   tamboro_listed_sources(<out-var> <folder>)
function(tamboro_listed_sources out folder)
  set(listed_sources)
  if(EXISTS ${folder}/Sources.cmake)
    include(${folder}/Sources.cmake)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${folder}/Sources.cmake)
  endif()
  list(TRANSFORM listed_sources PREPEND ${folder}/)
  set(${out} ${listed_sources} PARENT_SCOPE)
endfunction()
