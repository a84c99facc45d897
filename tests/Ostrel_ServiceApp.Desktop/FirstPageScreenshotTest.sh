#!/usr/bin/env bash
# Starts the application in a virtual screen against the reference server with the demo data,
# waits for its first page and keeps a picture of the window:
#   FirstPageScreenshotTest.sh APP REFERENCE_SERVER SEED SCREENSHOT
# Fails when the application does not show its first page (the log says why) or writes no picture.
set -euo pipefail
app="$1" server="$2" seed="$3" screenshot="$4"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
# shellcheck source=scripts/reference-server.sh
source "$root/scripts/reference-server.sh"

work="$(mktemp -d)"
trap 'stop_reference_server; rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" QT_QUICK_BACKEND=software
unset QT_QPA_PLATFORM
# In sanitizer builds: Qt keeps decoded images and their scene-graph textures in its process-wide
# pixmap cache and does not free them at exit (the same blocks tests/support/QtQuickLeakSuppressions.h
# passes by in the page tests). Qt's libraries have no frame pointers: unwind slowly to see them.
printf '%s\n' 'leak:QQuickPixmap::load' 'leak:QQuickPixmap::setImage' \
    'leak:QQuickTextureFactory::textureFactoryForImage' 'leak:QSGRenderContext::textureForFactory' \
    > "$work/lsan-suppressions.txt"
export LSAN_OPTIONS="fast_unwind_on_malloc=0:suppressions=$work/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
start_reference_server "$server" "$seed" 0 "$work/reference-server.log"

rm -f "$screenshot"
launcher=()
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then launcher+=("$root/scripts/with-secret-service.sh"); fi
status=0
timeout 120 "${launcher[@]}" xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$app" --server-url "$REFERENCE_SERVER_URL" --screenshot "$screenshot" || status=$?

log="$(find "$XDG_DATA_HOME" -name '*.jsonl' -print -quit)"
if [ "$status" -ne 0 ] || [ ! -s "$screenshot" ]; then
    echo "The application ended with $status and wrote no picture." >&2
    [ -n "$log" ] && cat "$log" >&2
    exit 1
fi
if [ -z "$log" ] || grep -q 'The first page could not be shown' "$log"; then
    echo "The first page was not shown:" >&2
    [ -n "$log" ] && cat "$log" >&2
    exit 1
fi
echo "First page shown; picture in $screenshot"
