# Sourced by the desktop tests that write a save with clocks relative to now.
# The game's wall clock is local time, so "now" is the local wall clock read as if it
# were UTC seconds; ticks are 100 ns steps from 0001-01-01 of that clock.
now=$(date -u -d "$(date '+%Y-%m-%d %H:%M:%S')" +%s)
ticks() { echo $(( ($1 + 62135596800) * 10000000 )); }

# feeding_save: the prefs of a save about to be fed: past the tutorial, half full, fed a
# minute ago, the growth clock just started (so no growth note holds the way).
feeding_save() {
  cat <<EOT
pref int st_start01 1
pref int tutorial 100
pref int pool_p1 2
pref int j_lv 0
pref int old_j_lv 0
pref float taicyou_h 300
pref int tuto_lock_t4 1
pref int manpuku_dosu 50
pref int t_timer_on_m 1
pref string startDateTime_m $(ticks $((now - 60)))
pref int t_timer_on_c 1
pref string startDateTime_c $(ticks "$now")
EOT
}
