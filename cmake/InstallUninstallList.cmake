# Run last by `cmake --install` (see Install.cmake): installs uninstall.sh and
# beside it installed.txt, which lists each file this install wrote ("f "
# lines) and then Tamboro's own folders, deepest first ("d " lines), which the
# script removes once they are empty. Shared folders (bin, applications,
# icons, metainfo) are the desktop's and stay.
if(IS_ABSOLUTE "${TAMBORO_DATADIR}")
  set(datadir "${TAMBORO_DATADIR}")
else()
  set(datadir "${CMAKE_INSTALL_PREFIX}/${TAMBORO_DATADIR}")
endif()
set(own "${datadir}/tamboro")
set(destdir "$ENV{DESTDIR}")
file(INSTALL DESTINATION "${own}" TYPE FILE
  PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
  FILES "${TAMBORO_UNINSTALL_SCRIPT}")

# The paths as the installed copy sees them, without DESTDIR.
set(files)
string(LENGTH "${destdir}" destdirLength)
foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
  string(FIND "${file}" "${destdir}" at)
  if(destdirLength GREATER 0 AND at EQUAL 0)
    string(SUBSTRING "${file}" ${destdirLength} -1 file)
  endif()
  list(APPEND files "${file}")
endforeach()
list(APPEND files "${own}/installed.txt")
list(REMOVE_DUPLICATES files)

set(roots "${own}" "${datadir}/doc/tamboro" "${datadir}/doc/tamboro-data")
set(folders)
foreach(file IN LISTS files)
  foreach(root IN LISTS roots)
    string(FIND "${file}" "${root}/" at)
    if(at EQUAL 0)
      get_filename_component(folder "${file}" DIRECTORY)
      while(NOT folder STREQUAL root)
        list(APPEND folders "${folder}")
        get_filename_component(folder "${folder}" DIRECTORY)
      endwhile()
      list(APPEND folders "${root}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)
# A folder sorts after every folder it holds when sorted the other way round.
list(SORT folders ORDER DESCENDING)

set(lines "")
foreach(file IN LISTS files)
  string(APPEND lines "f ${file}\n")
endforeach()
foreach(folder IN LISTS folders)
  string(APPEND lines "d ${folder}\n")
endforeach()
file(WRITE "${destdir}${own}/installed.txt" "${lines}")
message(STATUS "Installing: ${destdir}${own}/installed.txt (sh ${own}/uninstall.sh removes this copy)")
