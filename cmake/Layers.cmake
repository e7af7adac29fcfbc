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

# Under TAMBORO_UNITY, makes the batches of the given layers explicit (after
# their batch sizes are set): the files go UNITY_BUILD_BATCH_SIZE to a batch
# in their listed order, as CMake's own batching would put them, and the
# files of each TAMBORO_UNITY_APART list (see UnityAlone.cmake) make one
# more batch instead of compiling one by one. Files that skip the batches
# (TAMBORO_UNITY_ALONE, or a file with build settings of its own) still
# compile on their own.
function(tamboro_unity_groups)
  if(NOT TAMBORO_UNITY)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    get_target_property(size ${target} UNITY_BUILD_BATCH_SIZE)
    get_target_property(sources ${target} SOURCES)
    set(index 0)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      get_source_file_property(skip ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
      if(skip)
        continue()
      endif()
      cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${TAMBORO_SOURCE_ROOT} OUTPUT_VARIABLE listed)
      set(group "")
      foreach(apart IN LISTS TAMBORO_UNITY_APART)
        if(listed IN_LIST TAMBORO_UNITY_APART_${apart})
          set(group ${apart})
        endif()
      endforeach()
      if(NOT group)
        math(EXPR batch "${index} / ${size}")
        set(group ${batch})
        math(EXPR index "${index} + 1")
      endif()
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
  endforeach()
endfunction()
