# Sourced by the bad command line tests, which set $dir (a scratch folder) and
# fails=0 first. refused WANT COMMAND...: the command must exit 2 with one line on
# stderr that holds WANT, and write nothing on stdout; else the test fails.
refused() {
  want=$1
  shift
  "$@" > "$dir/out" 2> "$dir/err" < /dev/null
  status=$?
  lines=$(wc -l < "$dir/err")
  if [ "$status" -ne 2 ] || [ "$lines" -ne 1 ] || ! grep -qF -- "$want" "$dir/err" || [ -s "$dir/out" ]; then
    echo "FAIL: $*: exit $status, $lines line(s) on stderr:"
    cat "$dir/err"
    fails=1
  fi
}
