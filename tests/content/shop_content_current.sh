#!/bin/sh
# The shop's content files are written by tools/shop_content.py: run it into a
# scratch folder and fail when a committed file is not what it writes.
# usage: shop_content_current.sh SOURCE_DIR
set -eu
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/scenes" "$tmp/templates"
python3 "$src/tools/shop_content.py" "$tmp"
stale=0
for f in $(cd "$tmp" && find scenes templates -name '*.json' | sort); do
  if ! cmp -s "$tmp/$f" "$src/content/$f"; then
    echo "content/$f is not what tools/shop_content.py writes"
    stale=1
  fi
done
if [ "$stale" -ne 0 ]; then
  echo "edit tools/shop_content.py, not the JSON, and run: python3 tools/shop_content.py"
  exit 1
fi
echo "shop content: $(cd "$tmp" && find scenes templates -name '*.json' | wc -l) files as the generator writes them"
