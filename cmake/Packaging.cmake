# The Debian package of the four programs: `cpack -G DEB` in a build configured by
# scripts/package.sh.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zone-remote)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ZONE_REMOTE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control a chain of multi-zone audio amplifiers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${ZONE_REMOTE_HOMEPAGE})
# The extended description; the synopsis line is the summary above.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zone Remote controls a chain of up to three multi-zone audio amplifiers, a
master and two slaves with 6 or 4 zones each, over TCP port 8080 of the home
network: power, mute, volume, balance, treble, bass, source and party mode of
every zone.
.
The package also holds amp-sim, a substitute amplifier chain to try the app
without hardware; zone-remote-headless, which runs the app without a screen
from a script; and zone-remote-bridge, a service that publishes every zone to
an MQTT broker with discovery for a home hub and carries the hub's commands
back to the chain.")
# The libraries come from dpkg-shlibdeps; the QML modules, the SVG plugin and the font the app
# loads at run time are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "qml6-module-qtquick, qml6-module-qtqml, qml6-module-qtqml-workerscript, libqt6svg6, \
fonts-wqy-microhei")
# Packed relocations need a loader that reads them; dpkg-shlibdeps sees only symbol versions.
if(ZONE_REMOTE_SMALL_CODE AND ZR_LINKER_PACKS_RELOCATIONS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libc6 (>= 2.36)")
endif()

include(CPack)
