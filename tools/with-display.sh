#!/bin/bash
# tools/with-display.sh PROGRAM ARGS...: how ctest runs every test program. The windowed tests
# (suites named Windowed*) need an X display; where there is none (a fresh machine, CI), they
# get a virtual one of their own: an Xvfb server on a free display number, stopped when the
# test ends. Everything else, and every run on a machine with a display, runs as it is.
set -u
windowed=0
for arg in "$@"; do
  [[ $arg == --gtest_filter=Windowed* ]] && windowed=1
done
(( windowed )) || exec "$@"
# Under the sanitizers the display stack (dbus, Mesa's compiled shaders) keeps allocations
# for the life of the process, which the leak checker reports as leaks that are not ours;
# the windowed tests still run with every other check.
[[ -n ${ASAN_OPTIONS:-} ]] && export ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0"
if [[ -n ${DISPLAY:-} ]] || ! command -v Xvfb > /dev/null; then
  exec "$@"
fi

# Several tests start at once under ctest -j: each picks a random display and tries another
# when that one is taken (its lock file exists, or the server does not come up).
for attempt in $(seq 1 20); do
  display=$(( 100 + RANDOM % 800 ))
  [[ -e /tmp/.X${display}-lock ]] && continue
  Xvfb ":$display" -screen 0 1280x720x24 -nolisten tcp > /dev/null 2>&1 &
  server=$!
  for _ in $(seq 1 50); do
    [[ -S /tmp/.X11-unix/X$display ]] && break
    kill -0 "$server" 2> /dev/null || break
    sleep 0.1
  done
  if [[ -S /tmp/.X11-unix/X$display ]] && kill -0 "$server" 2> /dev/null; then
    DISPLAY=":$display" "$@"
    status=$?
    kill "$server" 2> /dev/null
    wait "$server" 2> /dev/null
    exit $status
  fi
  kill "$server" 2> /dev/null
  wait "$server" 2> /dev/null
done
echo "with-display: no virtual display could be started; running without one" >&2
exec "$@"
