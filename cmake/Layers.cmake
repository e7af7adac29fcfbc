# One static library per layer. Each exports a single include root that holds
# only its own folder (a link into the source tree), so a file compiles only
# against the layers its target links: an include across a forbidden edge
# fails the build, and scripts/check-layers.sh names it.
#
#   tamboro_layer(<target> <folder under Sources> [EXCLUDE <regex>...])
#
# The sources are the ones the folder's Sources.cmake lists. A folder without
# sources makes an interface library (headers only).
function(tamboro_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 layer "" "" "EXCLUDE")
  set(dir ${TAMBORO_SOURCE_ROOT}/${folder})
  tamboro_listed_sources(sources ${dir})
  foreach(pattern IN LISTS layer_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${dir} ${root}/${folder} SYMBOLIC)
  endif()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${root})
    if(TAMBORO_UNITY)
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
      foreach(alone IN LISTS TAMBORO_UNITY_ALONE)
        if(alone MATCHES "^${folder}/")
          set_source_files_properties(${TAMBORO_SOURCE_ROOT}/${alone} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endif()
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
  endif()
endfunction()
