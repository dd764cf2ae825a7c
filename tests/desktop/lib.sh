# Sourced by the desktop tests once they have read their arguments: the steps they all
# take. They use the test's own $out (its scratch folder) and $dir (this folder).

# need NAME TOOL...: exits 77 (skipped) when a tool is missing.
need() {
  name=$1
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "$name: $tool is missing (make deps installs it); skipped"
      exit 77
    fi
  done
}

# fresh_out: an empty $out to work in.
fresh_out() {
  rm -rf "$out"
  mkdir -p "$out"
  cd "$out"
}

# isolate: no sound device, Mesa's software renderer, and settings and data under $out.
isolate() {
  export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$out/config" XDG_DATA_HOME="$out/data" LIBGL_ALWAYS_SOFTWARE=1
}

# no_manager: the game's start stops pending reminders, so keep it away from the
# desktop's own service manager.
no_manager() {
  mkdir -p -m 700 "$out/run"
  export XDG_RUNTIME_DIR="$out/run"
  unset DBUS_SESSION_BUS_ADDRESS
}

# windowed GAME LANGUAGE SCRIPT [OPTION...]: the game in a 1280x720 window on its own Xvfb.
windowed() {
  game=$1 lang=$2 script=$3
  shift 3
  xvfb-run -a -s '-screen 0 1280x720x24' "$game" --windowed --data-dir "$out/data" --lang "$lang" --script "$script" "$@"
}

# grown_save NAME: writes NAME.sim here, $dir/NAME.sim played on a save with the tutorial
# finished and a shark fed a minute ago that has been growing for 600 days. The save's
# clocks start relative to now, as the game's wall clock is the real one.
grown_save() {
  . "$dir/ticks.sh"
  cat > "$1.sim" <<EOT
pref int st_start01 1
pref int tutorial 100
pref int manpuku_dosu 100
pref int pool_p1 2
pref int j_lv 3
pref int old_j_lv 3
pref float taicyou_h 20000
pref int t_timer_on_m 1
pref string startDateTime_m $(ticks $((now - 60)))
pref int t_timer_on_c 1
pref string startDateTime_c $(ticks $((now - 51840000)))
pref int tuto_lock_t4 0
EOT
  cat "$dir/$1.sim" >> "$1.sim"
}
