#!/bin/sh
# The Wine set-up of one test run, in DIR: a private home whose .asoundrc gives
# ALSA a null device, a fresh 32-bit prefix with the settings of prefix.reg,
# and a ja_JP.UTF-8 locale of its own when the system has none. The cases
# copy the prefix, so each starts from the same clean state.
#   make_prefix.sh DIR
set -eu
dir=$1
here=$(cd "$(dirname "$0")" && pwd)

rm -rf "$dir"
mkdir -p "$dir/home"
printf 'pcm.!default { type null }\n' > "$dir/home/.asoundrc"

if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
  mkdir -p "$dir/locale"
  localedef -i ja_JP -f UTF-8 "$dir/locale/ja_JP.UTF-8"
fi

export HOME="$dir/home" WINEPREFIX="$dir/prefix" WINEARCH=win32 WINEDEBUG=-all \
  WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
wineboot -i >"$dir/wineboot.log" 2>&1
wineserver -w
# regedit reads non-ASCII names from UTF-16 files.
iconv -f UTF-8 -t UTF-16 "$here/prefix.reg" > "$dir/prefix.reg"
wine regedit /S "$dir/prefix.reg"
wineserver -w
grep -q '"Desktop"="Default"' "$WINEPREFIX/user.reg"
echo "Wine prefix ready in $WINEPREFIX"
