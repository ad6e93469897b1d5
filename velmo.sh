#!/bin/sh
# Velmo developer entry point, for a fresh Debian 12 machine.
#
#   ./velmo.sh run    install what is needed, build, start the app
#   ./velmo.sh test   install what is needed, lint, build, run every test layer
#   ./velmo.sh lint   eslint, prettier --check and clang-format over the tree
#   ./velmo.sh bench  build, run the benchmarks
set -eu
cd "$(dirname "$0")"

BUILD_PACKAGES="cmake g++ make pkg-config libgtk-3-dev libwebkit2gtk-4.1-dev libnotify-dev libbrotli-dev libswe-dev libgtest-dev libfontconfig-dev libegl-dev libglvnd-core-dev libgeonames-dev libgeonames-common"
RUN_PACKAGES="fonts-noto-cjk fonts-noto-color-emoji fonts-noto-core"
TEST_PACKAGES="clang-format xvfb xauth x11-utils webkit2gtk-driver dbus dbus-x11 dunst libnotify-bin imagemagick faketime poppler-utils"
# The start-up benchmark's peer: the same pages in a browser's app mode.
BENCH_PACKAGES="chromium"

install_packages() {
  wanted="$BUILD_PACKAGES $RUN_PACKAGES $*"
  command -v node >/dev/null 2>&1 || wanted="$wanted nodejs npm"
  missing=""
  for p in $wanted; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
  done
  if [ -n "$missing" ]; then
    echo "Installing Debian packages:$missing"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
  fi
  if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
    npm ci --no-audit --no-fund
  fi
}

build() {
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build build -j"$(nproc)"
}

case "${1:-}" in
  run)
    shift
    install_packages
    build -DVELMO_WERROR=OFF
    exec ./build/velmo "$@"
    ;;
  test)
    install_packages $TEST_PACKAGES
    status=0
    echo "== lint (eslint, prettier, clang-format)"
    tools/lint.sh || status=1
    build -DVELMO_WERROR=ON
    echo "== shell tests (gtest)"
    (cd build && ctest --output-on-failure) || status=1
    echo "== engine and page tests (node --test)"
    timeout 900 node --test --test-timeout=300000 tests/web/ || status=1
    echo "== end-to-end tests (the real app under Xvfb)"
    timeout 1800 tests/e2e/run.sh --test-timeout=600000 || status=1
    [ "$status" -eq 0 ] && echo "All tests passed." || echo "Some tests FAILED."
    exit "$status"
    ;;
  lint)
    install_packages clang-format
    exec tools/lint.sh
    ;;
  bench)
    install_packages $TEST_PACKAGES $BENCH_PACKAGES
    build -DVELMO_WERROR=OFF
    ./build/velmo-bench-assets
    for b in bench/*.mjs; do
      case "$b" in
        bench/startup.mjs) NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- node "$b" --runs 10 --peer ;;
        bench/mega.mjs) NO_AT_BRIDGE=1 xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- node "$b" --runs 5 ;;
        *) node "$b" ;;
      esac
    done
    ;;
  *)
    echo "usage: ./velmo.sh run | test | lint | bench" >&2
    exit 2
    ;;
esac
