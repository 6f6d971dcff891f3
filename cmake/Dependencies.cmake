# Every dependency comes from the distribution (scripts/install-deps); nothing is downloaded here.
find_package(PkgConfig REQUIRED)
find_package(ICU 70 REQUIRED COMPONENTS uc i18n)
pkg_check_modules(PLIST REQUIRED IMPORTED_TARGET libplist-2.0)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL 3 REQUIRED)
# The library Qt's SQLite driver uses: the fleet store writes its entries through SQLite's own interface.
find_package(SQLite3 3.24 REQUIRED)
# The library Qt's PostgreSQL driver uses: the fleet store copies its entries in through libpq itself.
pkg_check_modules(LIBPQ REQUIRED IMPORTED_TARGET libpq)
find_package(Threads REQUIRED)
# Found here rather than in workspace/: the compiled-in resources make every target that links the workspace
# refer to Qt's own targets, which must be visible from every folder.
find_package(Qt6 REQUIRED COMPONENTS Core Sql Test Gui Widgets Qml Quick QuickControls2 DBus)
if(KELVARA_BUILD_TESTS OR KELVARA_BUILD_BENCH)
  # The in-process HTTPS server of the fetcher tests and benchmark; its compiled part fixes the feature defines.
  pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
endif()
