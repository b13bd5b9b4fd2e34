#!/usr/bin/env bash
# scripts/demo with no display stops with its hint and an error code, before
# building the program (the timeout catches a script that goes on). It follows
# the program's own rule: a platform asked for that needs a display is no
# display either.
demo="$1"
for platform in "" xcb "wayland;xcb"; do
  out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR=/nonexistent \
    ${platform:+QT_QPA_PLATFORM=$platform} timeout 60 bash "$demo" 2>&1)"
  code=$?
  if [ "$code" -eq 0 ] || [ "$code" -eq 124 ]; then
    echo "scripts/demo with QT_QPA_PLATFORM='$platform' ended with $code; output: $out"
    exit 1
  fi
  if ! grep -q "xvfb-run scripts/demo" <<<"$out"; then
    echo "no hint with QT_QPA_PLATFORM='$platform' in: $out"
    exit 1
  fi
done
