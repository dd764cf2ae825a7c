# Sourced by the desktop benchmarks once they have read their arguments: skip when
# there is no Xvfb, and keep the game's settings and data in a scratch folder $tmp.
#   desktop_bench NAME
desktop_bench() {
  if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "$1: xvfb-run is missing (make deps installs it); skipped"
    exit 0
  fi
  tmp=$(mktemp -d)
  export SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
}
