#!/bin/bash
# Runs atspi_keyboard.py on an X server and a session bus of its own.
#   run_atspi_test.sh PYTHON SCRIPT PROGRAM
# xvfb-run -a takes the first display number without a lock file, and two
# runs that start together (other suites, other builds) can both take it: the
# program then cannot reach its display. Each attempt starts from a number of
# its own, and a program that could not start is tried again, at most three
# times.
python=$1 script=$2 program=$3
for attempt in 1 2 3; do
    first=$((100 + RANDOM % 800))
    xvfb-run -a -n "$first" -s "-screen 0 1280x1024x24" \
        dbus-run-session -- "$python" "$script" "$program"
    status=$?
    [ "$status" -ne 3 ] && exit "$status"
    echo "run_atspi_test: the program could not start (attempt $attempt)" >&2
done
exit 1
