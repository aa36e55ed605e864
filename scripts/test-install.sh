#!/usr/bin/env bash
# Installs the build into a scratch prefix and starts the installed program through its link
# in bin/ on a private X server (part of scripts/test). NUMORA_BUILD names another build folder.
#   1. the layout: lib/numora with lang/, the bin link, the desktop entry, the icon; with the
#      prefix in XDG_DATA_DIRS a test file is of Numora's type and opens with Numora, and the
#      software-centre metadata is valid;
#   2. through the link the program finds lang/ and its settings beside the real executable;
#   3. where that folder takes no writes, the settings go to the user's configuration folder
#      and are read from there at the next start.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
source tests/e2e/xvfb.sh
source tests/e2e/app.sh
source tests/e2e/ini.sh
source tests/e2e/tally.sh
source tests/e2e/build.sh
scripts/deps.sh || exit 1

build=${NUMORA_BUILD:-build}
build_if_missing "$build" numora "$build/app/numora" || exit 1

scratch=$(mktemp -d)
cleanup() {
    stop_app
    stop_xvfb
    chmod -R u+w "$scratch" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# --- 1. layout
prefix="$scratch/prefix"
if ! cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log"
    tally "cmake --install" "failed"
    tally_finish
fi
real="$prefix/lib/numora/numora"
problem=""
[ -x "$real" ] || problem="no executable $real"
[ -z "$problem" ] && [ "$(readlink "$prefix/bin/numora")" != "../lib/numora/numora" ] &&
    problem="bin/numora is not a link to ../lib/numora/numora"
[ -z "$problem" ] && [ "$(realpath "$prefix/bin/numora")" != "$(realpath "$real")" ] &&
    problem="bin/numora does not reach the executable"
if [ -z "$problem" ]; then
    for f in lang/*.ini; do
        cmp -s "$f" "$prefix/lib/numora/$f" || problem="$f not installed as it is"
    done
fi
desktop="$prefix/share/applications/numora.desktop"
if [ -z "$problem" ]; then
    grep -qx 'Exec=numora %f' "$desktop" 2>/dev/null && grep -qx 'Icon=numora' "$desktop" ||
        problem="no desktop entry starting numora with its icon"
fi
if [ -z "$problem" ] && command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" >"$scratch/validate.log" 2>&1 ||
        problem="desktop entry: $(head -n 1 "$scratch/validate.log")"
fi
[ -z "$problem" ] && ! cmp -s resources/icons/numora.svg \
    "$prefix/share/icons/hicolor/scalable/apps/numora.svg" && problem="icon not installed"
tally "installed layout" "$problem"
[ -z "$problem" ] || tally_finish

# --- the desktop's view: the test-file type, its handler, the software-centre data
share="$prefix/share"
problem=""
if ! update-mime-database "$share/mime" >"$scratch/mime.log" 2>&1 ||
    ! update-desktop-database "$share/applications" >>"$scratch/mime.log" 2>&1; then
    problem="caches: $(head -n 1 "$scratch/mime.log")"
fi
mkdir -p "$scratch/files" "$scratch/xdg-home"
for name in a.NmrTest b.NMRTEST c.nmrtest d.txt; do
    printf '\xef\xbb\xbf[MAIN]\r\nTestType=Addition\r\n' >"$scratch/files/$name"
done
# Only the scratch prefix and the system's own data: no user's file of defaults takes part.
xdg() {
    env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION HOME="$scratch/xdg-home" \
        XDG_CONFIG_HOME="$scratch/xdg-home/config" XDG_DATA_HOME="$scratch/xdg-home/data" \
        XDG_CONFIG_DIRS="$scratch/xdg-home/etc" XDG_DATA_DIRS="$share:/usr/share" "$@"
}
# xdg-mime's own reader ignores the case flags of globs; GIO, as file managers, honours them.
for name in a.NmrTest b.NMRTEST c.nmrtest; do
    type=$(xdg xdg-mime query filetype "$scratch/files/$name" 2>&1)
    [ -z "$problem" ] && [ "$type" != application/x-numora-test ] && problem="$name is '$type'"
    type=$(xdg gio info -a standard::content-type "$scratch/files/$name" 2>&1 |
        sed -n 's/^ *standard::content-type: //p')
    [ -z "$problem" ] && [ "$type" != application/x-numora-test ] &&
        problem="$name is '$type' for GIO"
done
type=$(xdg xdg-mime query filetype "$scratch/files/d.txt" 2>&1)
[ -z "$problem" ] && [ "$type" = application/x-numora-test ] && problem="d.txt taken for a test"
handler=$(xdg xdg-mime query default application/x-numora-test 2>&1)
[ -z "$problem" ] && [ "$handler" != numora.desktop ] && problem="test files open with '$handler'"
comment=$(xdg mimetype --describe --language=de "$scratch/files/a.NmrTest" 2>/dev/null)
[ -z "$problem" ] && [ "$comment" != "$scratch/files/a.NmrTest: Numora-Test" ] &&
    problem="German comment of the type: '$comment'"
tally "test files are of Numora's type and open with it" "$problem"

problem=""
metainfo="$share/metainfo/org.example.numora.metainfo.xml"
if ! appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1; then
    problem="appstreamcli: $(grep -m 1 -E '^[EW]:' "$scratch/appstream.log")"
fi
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo")
version=$(env -u DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/numora" --version 2>&1)
[ -z "$problem" ] && [ "$version" != "Numora $release" ] &&
    problem="numora --version says '$version', the metadata's release is '$release'"
tally "software-centre metadata valid and of this version" "$problem"

# --- the program itself
start_xvfb "$scratch/xvfb.log" || exit 1
unset QT_QPA_PLATFORM XDG_CONFIG_HOME
export LC_ALL=C.UTF-8

# Starts bin/numora with the given command prefix (empty, or one that changes the user) in the
# folder $scratch/cwd and waits for its window: WIN is its id, LEFT its left edge.
run_installed() {
    local ids geometry
    (cd "$scratch/cwd" && exec "$@" "$prefix/bin/numora") >>"$scratch/app.log" 2>&1 &
    APP_PID=$!
    ids=$(timeout 20 xdotool search --sync --onlyvisible --name "Numora 1.0" 2>/dev/null) ||
        return 1
    WIN=${ids%%$'\n'*}
    geometry=$(xdotool getwindowgeometry "$WIN")
    geometry=${geometry#*Position: }
    LEFT=${geometry%%,*}
}
# Presses the keys in the window, then waits for the program to end by itself.
keys_and_exit() {
    local win=$1
    shift
    timeout 10 xdotool windowfocus --sync "$win" || return 1
    xdotool key "$@"
    wait_app_exit 10
}

# --- 2. through the link: language files and settings beside the real executable
mkdir -p "$scratch/cwd"
polish=$(sed -e 's/\r$//' lang/Polish.ini | sed -n 's/^TestTitle_Subtraction=//p')
write_ini "$prefix/lib/numora/numora.ini" "[MAIN]" "FormMain.Left=100" \
    "LanguageIni=Polish.ini" "TestType=Subtraction" "EscExit=1"
problem=""
if ! run_installed; then
    problem="no main window"
else
    win=$WIN
    timeout 10 xdotool windowfocus --sync "$win" && xdotool key F9
    title=""
    for _ in $(seq 50); do
        title=$(xdotool getwindowname "$win" 2>/dev/null || true)
        [[ $title == *" - "* ]] && break
        sleep 0.1
    done
    [ "$title" = "Numora 1.0  [64-bit] - $polish" ] ||
        problem="title '$title': the language files beside the executable were not found"
    [ -z "$problem" ] && [ "$LEFT" != 100 ] &&
        problem="window at left $LEFT: the settings beside the executable were not read"
    keys_and_exit "$win" Escape || problem=${problem:-"Esc did not close the program"}
fi
[ -z "$problem" ] && [ -e "$prefix/bin/numora.ini" ] && problem="settings written beside the link"
[ -z "$problem" ] && [ "$(ini_value "$prefix/lib/numora/numora.ini" Calculations)" != 10 ] &&
    problem="settings not written beside the executable"
tally "installed program through bin/numora" "$problem"
stop_app

# --- 3. a folder without write access: the user's configuration folder instead
home="$scratch/home"
mkdir -p "$home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
    # root writes anywhere, so the program runs as nobody, which may read the prefix only.
    chmod -R a+rX "$scratch"
    chown nobody "$home" "$scratch/runtime" "$scratch/cwd"
    as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
else
    chmod a-w "$prefix/lib/numora"
fi
export HOME=$home XDG_RUNTIME_DIR="$scratch/runtime"
config="$home/.config/numora/numora.ini"
problem=""
rm -f "$prefix/lib/numora/numora.ini"
if ! run_installed "${as_user[@]}"; then
    problem="no main window"
else
    # No settings file yet, so Esc closes the window.
    keys_and_exit "$WIN" Escape || problem="Esc did not close the program"
fi
[ -z "$problem" ] && [ ! -f "$config" ] && problem="no settings file in the configuration folder"
[ -z "$problem" ] && [ -e "$prefix/lib/numora/numora.ini" ] && problem="settings beside the executable"
if [ -z "$problem" ]; then
    # The next start reads that file: its window position and its Esc key.
    sed -i -e 's/^FormMain.Left=[0-9]*/FormMain.Left=150/' "$config"
    printf 'EscExit=1\r\n' >>"$config"
    if ! run_installed "${as_user[@]}"; then
        problem="no main window at the second start"
    else
        [ "$LEFT" = 150 ] || problem="second start at left $LEFT, not 150"
        keys_and_exit "$WIN" Escape ||
            problem=${problem:-"EscExit of the configuration folder's file not read"}
    fi
fi
tally "settings in the configuration folder when the program's folder is read-only" "$problem"
tally_finish
