# Third-party libraries. scripts/packages.txt names the Debian packages that provide them.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Boost 1.81 REQUIRED COMPONENTS filesystem json regex)
find_package(OpenSSL 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(LibArchive REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(GTest REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS DBus Gui Widgets Svg Test WebChannel WebEngineWidgets)
pkg_check_modules(glog REQUIRED IMPORTED_TARGET libglog)
pkg_check_modules(vlc REQUIRED IMPORTED_TARGET libvlc)
pkg_check_modules(vlc_plugin REQUIRED IMPORTED_TARGET vlc-plugin)
pkg_check_modules(xcb REQUIRED IMPORTED_TARGET xcb)
pkg_check_modules(qrencode REQUIRED IMPORTED_TARGET libqrencode)

find_library(YUV yuv REQUIRED)

find_library(SOCI_CORE soci_core REQUIRED)
find_library(SOCI_SQLITE soci_sqlite3 REQUIRED)
add_library(soci INTERFACE)
target_link_libraries(soci INTERFACE ${SOCI_CORE} ${SOCI_SQLITE} SQLite::SQLite3)
