#!/usr/bin/env bash
# scripts/demo with no display stops with its hint and an error code, before
# installing or building anything (the timeout catches a script that goes on).
demo="$1"
out="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 30 bash "$demo" 2>&1)"
code=$?
if [ "$code" -eq 0 ] || [ "$code" -eq 124 ]; then
  echo "scripts/demo ended with $code; output: $out"
  exit 1
fi
if ! grep -q "xvfb-run" <<<"$out"; then
  echo "no hint in: $out"
  exit 1
fi
