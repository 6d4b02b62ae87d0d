# cmake -DLIST=<file> -DKEPT=<dir> -P KeepUnchangedList.cmake
# LIST names one file per line. When LIST and every file it names hold what they held when KEPT
# took its copy, the copy is put back over LIST with its older time, so the build steps that
# depend on LIST do not run again. Otherwise LIST becomes the new kept copy.
get_filename_component(name "${LIST}" NAME)
get_filename_component(dir "${LIST}" DIRECTORY)
set(kept "${KEPT}/${name}")

file(STRINGS "${LIST}" entries)
set(digest "")
foreach(entry IN LISTS entries)
  set(hash missing)
  if(EXISTS "${entry}")
    file(SHA256 "${entry}" hash)
  endif()
  string(APPEND digest "${hash} ${entry}\n")
endforeach()

if(EXISTS "${kept}" AND EXISTS "${kept}.digest")
  file(SHA256 "${LIST}" now)
  file(SHA256 "${kept}" before)
  file(READ "${kept}.digest" keptDigest)
  if(now STREQUAL before AND digest STREQUAL keptDigest)
    file(COPY "${kept}" DESTINATION "${dir}")
    return()
  endif()
endif()
file(COPY "${LIST}" DESTINATION "${KEPT}")
file(WRITE "${kept}.digest" "${digest}")
