#!/bin/sh
# Runs the end-to-end tests on a virtual display with a private session bus.
set -eu
cd "$(dirname "$0")/../.."
export NO_AT_BRIDGE=1
exec xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- \
  node --test --test-concurrency=1 "$@" tests/e2e/
