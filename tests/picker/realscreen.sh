#!/usr/bin/env bash
# Runs the screen sampler's real-screen check under a private X server and window manager.
# Usage: tests/picker/realscreen.sh [BUILD_DIR]   (needs the Debian packages xvfb and openbox)
set -euo pipefail
build=${1:-build}
test_binary="$build/tests/tst_realscreen"
[ -x "$test_binary" ] || { echo "build first: $test_binary is missing" >&2; exit 2; }
command -v Xvfb >/dev/null && command -v openbox >/dev/null \
    || { echo "needs Xvfb and openbox" >&2; exit 2; }

# A display number nobody uses.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=
cleanup() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done
DISPLAY=":$display" openbox >/dev/null 2>&1 &
wm=$!
sleep 1

home=$(mktemp -d)
trap 'cleanup; rm -rf "$home"' EXIT
HOME="$home" XDG_RUNTIME_DIR="$home" DISPLAY=":$display" ZIXARA_REAL_SCREEN=1 \
    LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 "$test_binary"
