# Who the programs say they are. The version is the project's; everything that reports one
# (--version, man pages, the package) takes it from here.
#
# No public web address or mail domain exists for the project yet: the reserved ".invalid"
# domain marks the places to change once one does.
set(ZONE_REMOTE_DESKTOP_ID "invalid.zone_remote.ZoneRemote")
set(ZONE_REMOTE_HOMEPAGE "https://zone-remote.invalid" CACHE STRING
  "Web address of the project; the AppStream screenshot is docs/screenshot.png under it")
set(ZONE_REMOTE_MAINTAINER "Zone Remote developers <packaging@zone-remote.invalid>" CACHE STRING
  "Maintainer of the Debian package")

configure_file(${CMAKE_CURRENT_LIST_DIR}/version.hpp.in
  ${PROJECT_BINARY_DIR}/generated/zone_remote/version.hpp @ONLY)
add_library(zr_version INTERFACE)
target_include_directories(zr_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
