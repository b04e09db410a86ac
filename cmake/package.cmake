# The Debian package: after the package preset's build, `cpack --preset package` makes
# build/package/tamboro_<version>_<arch>.deb of everything `cmake --install` lays out, under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tamboro)
set(CPACK_PACKAGE_VENDOR "The Tamboro developers")
set(CPACK_PACKAGE_CONTACT "The Tamboro developers <developers@tamboro.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drum-kit rhythm practice with pattern spinners")
# Debian wants the long description in lines under 80 columns; CPack indents each line and
# writes an empty one as " .".
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Tamboro is a rhythm practice app for drummers of every level and for the"
    "teachers who hand them grooves. Four pattern spinners, one per quarter note"
    "of a 4/4 bar, each show a notated beat of hi-hat, snare and kick. Turn them"
    "by dragging and flicking, or spin the unlocked ones at random."
    ""
    "Hear the bar at its own tempo, played on a General MIDI drum kit, or"
    "practise it along flashing notes, a metronome line and a click at any tempo"
    "and subdivision. Besides the app window, the tamboro command renders bars to"
    "WAV files and beat faces to PNG files, checks catalogues of grooves and runs"
    "the whole app headless from a script.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://tamboro.example/)
# The shared libraries the program links come from dpkg-shlibdeps; the drum sounds and the
# fonts are read at run time, so no linker sees them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont, fonts-inter, fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
# Folders the package creates get 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
