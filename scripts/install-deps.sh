#!/usr/bin/env bash
# Installs every Debian package the build, the programs and the tests need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config python3
  qt6-base-dev qt6-base-dev-tools libqt6serialport6-dev
  qt6-multimedia-dev qt6-svg-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xdg-utils
  # The parameter report: its font (metric-compatible with Arial), and the
  # readers its tests open the PDF and RTF exports with (LibreOffice Writer
  # turns the RTF into a PDF, page by page as a word processor lays it out).
  fonts-liberation2 poppler-utils unrtf libreoffice-writer-nogui
  # The USB programming cables: FT232R/FT232H through libftdi1, USBasp
  # through libusb-1.0.
  libftdi1-dev libusb-1.0-0-dev
  # The tests of the port, cable and serial-adapter code: devices emulated
  # under the real system interfaces (ppdev, usbdevfs, termios).
  umockdev libumockdev-dev
  # The Debian package: its library dependencies (dpkg-shlibdeps), and the
  # checks of its menu entries and metainfo.
  dpkg-dev desktop-file-utils appstream
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${packages[@]}"
