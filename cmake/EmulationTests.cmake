# Tests of the code that talks to the system's device interfaces (ppdev,
# usbdevfs through libusb-1.0 and libftdi1, termios), run against devices
# emulated with umockdev: the test starts a test bed, puts a handler of its own
# behind each device node, and runs with umockdev's preload library, which
# sends the program's opens, ioctls, reads and writes of /dev and /sys to the
# test bed.
find_package(PkgConfig REQUIRED)
pkg_check_modules(UMOCKDEV REQUIRED IMPORTED_TARGET umockdev-1.0)

# suite_add_emulation_test(<target> <test prefix>): registers a GoogleTest
# executable's tests with CTest. Its main() (suite_testbed_main) starts the
# test again with umockdev's preload library when it was started without it.
function(suite_add_emulation_test target prefix)
  target_link_libraries(${target} PRIVATE suite_testbed suite_testbed_main)
  gtest_discover_tests(${target} TEST_PREFIX "${prefix}" DISCOVERY_TIMEOUT 30 PROPERTIES LABELS emulation)
endfunction()
