# The Debian package: cpack -G DEB in a configured Release build folder.
set(CPACK_PACKAGE_NAME kelvarin)
set(CPACK_PACKAGE_VENDOR Orvane)
set(CPACK_PACKAGE_CONTACT "Orvane <support@orvane.example>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tell where a Chinese telephone number is registered")
set(CPACK_PACKAGE_DESCRIPTION
  "Kelvarin is a desktop program with a Chinese interface that lists the
location of a Chinese telephone number, fixed line or mobile, from a table
built into the program, and shows the precision reached. Results collect in
an editable log that can be saved as a code page 936 text file.
The command-line tool kelvarin-lookup looks numbers up in scripts and in bulk;
the Python module kelvarin does the same for Python 3, pandas and Dask.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY kelvarin)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.orvane.example/)
# Libraries from the binaries; what they load at run time by name (Qt's
# Chinese texts, a font with Chinese characters) is listed by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-wqy-zenhei | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# The Python module works with the Python 3 minor version it was built for;
# pandas and Dask are needed only by annotate() and kelvarin.dask.
if(TARGET kelvarin_python)
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3 (>= ${KELVARIN_PYTHON_VERSION}), \
python3 (<< ${KELVARIN_PYTHON_NEXT_VERSION}), python3-pandas, python3-dask, python3-distributed")
endif()

# Two packages from one build: kelvarin (every install rule without a
# component: the desktop program, kelvarin-lookup, the Python module) and
# kelvarin-server (the "server" component: kelvarin-serve and its systemd
# unit), so that installing the desktop program starts no server.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Unspecified)
set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME kelvarin)
# Per component, the description comes from the component's own variable.
set(CPACK_COMPONENT_UNSPECIFIED_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
if(TARGET kelvarin-serve)
  list(APPEND CPACK_COMPONENTS_ALL server)
  set(CPACK_DEBIAN_SERVER_PACKAGE_NAME kelvarin-server)
  set(CPACK_DEBIAN_SERVER_PACKAGE_SECTION net)
  # Set, though empty, so that the desktop package's are not taken: the
  # libraries come from the binary.
  set(CPACK_DEBIAN_SERVER_PACKAGE_DEPENDS "")
  set(CPACK_DEBIAN_SERVER_PACKAGE_SUGGESTS "")
  set(CPACK_COMPONENT_SERVER_DESCRIPTION
    "kelvarin-serve answers over HTTP, in JSON, where a Chinese telephone
number is registered: GET /v1/lookup?number= for one number, POST for up to
10,000 at once, /healthz and /metrics (Prometheus) for monitoring. It holds
up under slow clients and oversized requests, reloads its tables on SIGHUP
without dropping a request, and runs as a hardened systemd service that
listens on 127.0.0.1:8086 unless told otherwise.")
  set(server_scripts ${PROJECT_SOURCE_DIR}/packaging/kelvarin-server)
  set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_EXTRA
    ${server_scripts}/postinst ${server_scripts}/prerm ${server_scripts}/postrm)
  set(CPACK_DEBIAN_SERVER_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
endif()

set(CPACK_GENERATOR DEB)
include(CPack)
