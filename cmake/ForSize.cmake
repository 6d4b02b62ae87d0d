# Code that runs at start or when a person acts (screens, sheets, start-up, settings) is built
# for size: almost all of an app's code is paged in once it has run, and none of this code is on
# the path a status line or a stream of bytes takes. The protocol, the link, the frame loop and
# the status cache keep the build type's optimisation.
option(ZONE_REMOTE_SMALL_CODE "Build the code off the hot paths for size" ON)

if(ZONE_REMOTE_SMALL_CODE)
  add_compile_options(-ffunction-sections -fdata-sections)
endif()

# zr_build_for_size(target [sources...]): all of `target`, or only those of its sources.
function(zr_build_for_size target)
  if(NOT ZONE_REMOTE_SMALL_CODE)
    return()
  endif()
  set(size $<$<NOT:$<CONFIG:Debug>>:-Os>)
  # A file with options of its own is left out of unity sources, and a Debug build has none.
  get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
  if(NOT multi_config AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    return()
  endif()
  if(ARGN)
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS ${size})
  else()
    target_compile_options(${target} PRIVATE ${size})
  endif()
endfunction()

include(CheckLinkerFlag)
# The loader reads every relocation at start, so they stay resident: packed, the app's few
# thousand pointer fixups take a kilobyte instead of seventy. Needs glibc 2.36.
check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" ZR_LINKER_PACKS_RELOCATIONS)

# Leaves out of `executable` the functions and data nothing in it reaches, and packs its
# relocations where the linker can.
function(zr_drop_unused_code executable)
  if(ZONE_REMOTE_SMALL_CODE)
    target_link_options(${executable} PRIVATE $<$<NOT:$<CONFIG:Debug>>:LINKER:--gc-sections>)
    if(ZR_LINKER_PACKS_RELOCATIONS)
      target_link_options(${executable} PRIVATE
        $<$<NOT:$<CONFIG:Debug>>:LINKER:-z,pack-relative-relocs>)
    endif()
  endif()
endfunction()
