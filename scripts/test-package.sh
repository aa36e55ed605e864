#!/usr/bin/env bash
# Packs the build as a .deb and installs it on this machine with apt-get, as a user would
# (part of scripts/test; NUMORA_BUILD names another build folder):
#   1. its name and the libraries it declares: every library the program and the Qt plugins it
#      loads link belongs to a package it depends on, directly or through others;
#   2. installed, `numora --version` answers, test files are of its type and open with it, and
#      the program starts from /usr/bin under Xvfb (screenshot in build/screenshots/);
#   3. removed, nothing of it is left: its files, its folder (with the settings the program,
#      run by root, wrote there), its file type; purged, dpkg forgets it.
# A numora package that was installed before is left alone and the stage is skipped.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
source tests/e2e/xvfb.sh
source tests/e2e/app.sh
source tests/e2e/tally.sh
scripts/deps.sh || exit 1

# Other work trees of this machine may run the same stage at the same time: one at a time.
exec 9>/tmp/numora-package-test.lock
flock -w 1200 9 || { echo "FAIL another package test holds the lock"; exit 1; }
if dpkg-query -W -f='${Status}' numora 2>/dev/null | grep -q "ok installed"; then
    echo "SKIP a numora package is installed on this machine; it is not replaced"
    exit 0
fi
build=${NUMORA_BUILD:-build}
shots=$(realpath -m build/screenshots)
scratch=$(mktemp -d)
installed=""
cleanup() {
    stop_app
    stop_xvfb
    [ -n "$installed" ] && apt-get purge -y -qq numora >/dev/null 2>&1
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

apt_get() {
    DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=300 "$@" \
        >>"$scratch/apt.log" 2>&1
}

# --- 1. the package
version=$(sed -n 's/^project(Numora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=$(NUMORA_BUILD=$build scripts/package "$scratch" 2>"$scratch/package.log")
problem=""
[ -f "$deb" ] || problem="no package: $(tail -n 3 "$scratch/package.log")"
[ -z "$problem" ] && [ "$(basename "$deb")" != "numora_${version}_$(dpkg --print-architecture).deb" ] &&
    problem="named $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends 2>/dev/null)
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 libgmp10 qt6-translations-l10n; do
    [ -z "$problem" ] && [[ ", $depends," != *", $p"[\ ,]* ]] && problem="no dependency on $p"
done
tally "numora_${version}_<arch>.deb with its dependencies: $depends" "$problem"
[ -z "$problem" ] || tally_finish

# --- 2. installed
cp "$deb" "$scratch/numora.deb"
if ! apt_get install "$scratch/numora.deb"; then
    tally "apt-get install" "$(tail -n 3 "$scratch/apt.log")"
    tally_finish
fi
installed=1
dpkg -L numora >"$scratch/files.txt"
problem=""
[ "$(command -v numora)" = /usr/bin/numora ] || problem="numora on the path is '$(command -v numora)'"
answer=$(env -u DISPLAY -u QT_QPA_PLATFORM numora --version 2>&1)
[ -z "$problem" ] && [ "$answer" != "Numora $version" ] && problem="--version says '$answer'"
tally "installed with apt-get, numora --version" "$problem"

printf '\xef\xbb\xbf[MAIN]\r\nTestType=Addition\r\n' >"$scratch/Mailed.NMRTEST"
# A user without files of defaults of their own, and no desktop that would ask its own tools.
as_desktop_user() {
    env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION -u XDG_DATA_DIRS -u XDG_CONFIG_DIRS \
        HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/config" \
        XDG_DATA_HOME="$scratch/home/data" "$@"
}
mkdir -p "$scratch/home"
problem=""
type=$(as_desktop_user xdg-mime query filetype "$scratch/Mailed.NMRTEST" 2>&1)
[ "$type" = application/x-numora-test ] || problem="a mailed test file is '$type'"
handler=$(as_desktop_user xdg-mime query default application/x-numora-test 2>&1)
[ -z "$problem" ] && [ "$handler" != numora.desktop ] && problem="test files open with '$handler'"
tally "the system knows test files and opens them with Numora" "$problem"

start_xvfb "$scratch/xvfb.log" || exit 1
unset QT_QPA_PLATFORM
problem=""
(cd "$scratch" && exec env HOME="$scratch/home" /usr/bin/numora) >"$scratch/app.log" 2>&1 &
APP_PID=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name "Numora $version" 2>/dev/null | head -n 1)
if [ -z "$win" ]; then
    problem="no window: $(head -n 2 "$scratch/app.log")"
else
    sleep 0.5
    mkdir -p "$shots"
    import -window root "$shots/installed-package.png"
    echo "screenshot: $shots/installed-package.png"
    # The Qt plugins the running program has loaded; the database driver comes after the first
    # frame, when the practice history is opened.
    for _ in $(seq 100); do
        grep -o '/[^ ]*/qt6/plugins/[^ ]*\.so$' "/proc/$APP_PID/maps" | sort -u >"$scratch/plugins.txt"
        grep -q "/plugins/sqldrivers/libqsqlite\.so$" "$scratch/plugins.txt" && break
        sleep 0.1
    done
    timeout 10 xdotool windowfocus --sync "$win" && xdotool key Escape
    for _ in $(seq 100); do
        kill -0 "$APP_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$APP_PID" 2>/dev/null && problem="Esc did not close the installed program"
fi
stop_app
tally "the installed program starts from /usr/bin/numora" "$problem"
# Run by root, the program keeps its settings beside itself; they must go with the package too.
left_by_root=""
[ -f /usr/lib/numora/numora.ini ] && left_by_root=", with the settings root's run wrote there"

problem=""
# What the program and those plugins cannot start without (libraries that are only tried at
# run time, such as libXcursor for libX11, are not asked for).
# shellcheck disable=SC2046
ldd /usr/lib/numora/numora $(cat "$scratch/plugins.txt" 2>/dev/null) 2>/dev/null |
    sed -n 's/.*=> \(\/[^ ]*\) .*/\1/p' | sort -u >"$scratch/libs.txt"
# The packages the .deb brings in, through every dependency and alternative.
deps=$(dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | sed 's/(.*//; s/ //g' | grep -v '^$')
# shellcheck disable=SC2086
apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances $deps 2>/dev/null | grep -v '^ ' | sed 's/:.*//' |
    sort -u >"$scratch/closure.txt"
echo numora >>"$scratch/closure.txt"
while read -r lib; do
    # With /lib merged into /usr, dpkg may know a library under either name.
    owner=""
    for name in "$lib" "$(realpath "$lib")" "${lib#/usr}" "$(realpath "$lib" | sed 's|^/usr||')"; do
        owner=$(dpkg -S "$name" 2>/dev/null) && break
    done
    owner=${owner%%:*}
    if [ -z "$owner" ]; then
        problem="$lib belongs to no package"
    elif ! grep -qx "$owner" "$scratch/closure.txt"; then
        problem="$lib comes from $owner, which the package does not bring in"
    fi
    [ -z "$problem" ] || break
done <"$scratch/libs.txt"
[ -z "$problem" ] && [ "$(grep -c . "$scratch/libs.txt")" -lt 5 ] && problem="no libraries seen"
for plugin in platforms/libqxcb sqldrivers/libqsqlite; do
    [ -z "$problem" ] && ! grep -q "/plugins/$plugin\.so$" "$scratch/plugins.txt" &&
        problem="the plugin $plugin was not loaded"
done
tally "the $(grep -c . "$scratch/libs.txt") libraries of the program and its \
$(grep -c . "$scratch/plugins.txt") plugins come with its dependencies" "$problem"

# --- 3. removed
problem=""
if ! apt_get remove numora; then
    problem="apt-get remove: $(tail -n 2 "$scratch/apt.log")"
fi
status=$(dpkg-query -W -f='${Status}' numora 2>/dev/null)
[ -z "$problem" ] && [[ $status == *" installed" ]] && problem="dpkg still has it: $status"
while read -r path; do
    [ -z "$problem" ] || break
    # Folders that others share stay; the program's own go.
    [ -d "$path" ] && [ ! -L "$path" ] && [[ $path != /usr/lib/numora* ]] && continue
    [ -e "$path" ] || [ -L "$path" ] && problem="$path is left"
done <"$scratch/files.txt"
[ -z "$problem" ] && [ -e /usr/lib/numora ] && problem="/usr/lib/numora is left: $(ls -A /usr/lib/numora)"
[ -z "$problem" ] && [ -e /usr/share/mime/application/x-numora-test.xml ] &&
    problem="the file type is still in the MIME database"
[ -z "$problem" ] && grep -qs numora /usr/share/applications/mimeinfo.cache &&
    problem="the desktop entry is still in mimeinfo.cache"
type=$(as_desktop_user xdg-mime query filetype "$scratch/Mailed.NMRTEST" 2>&1)
[ -z "$problem" ] && [ "$type" = application/x-numora-test ] && problem="test files keep the type"
tally "removed with apt-get: nothing of it left ($(grep -c . "$scratch/files.txt") paths looked \
at$left_by_root)" "$problem"

# The script that cleaned up keeps dpkg's record until the purge.
problem=""
apt_get purge numora || problem="apt-get purge: $(tail -n 2 "$scratch/apt.log")"
installed=""
status=$(dpkg-query -W -f='${Status}' numora 2>/dev/null)
[ -z "$problem" ] && [ -n "$status" ] && [[ $status != *not-installed ]] &&
    problem="dpkg still has it: $status"
[ -z "$problem" ] && compgen -G "/var/lib/dpkg/info/numora.*" >/dev/null &&
    problem="dpkg keeps $(compgen -G "/var/lib/dpkg/info/numora.*" | head -n 1)"
tally "purged: dpkg forgets it" "$problem"
tally_finish
