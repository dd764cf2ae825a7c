# Sourced by the desktop tests that write a save with clocks relative to now.
# The game's wall clock is local time, so "now" is the local wall clock read as if it
# were UTC seconds; ticks are 100 ns steps from 0001-01-01 of that clock.
now=$(date -u -d "$(date '+%Y-%m-%d %H:%M:%S')" +%s)
ticks() { echo $(( ($1 + 62135596800) * 10000000 )); }
