#!/usr/bin/env bash
# Starts the application several times in a row on one data folder, each time as the run command
# does without a D-Bus session: in a throwaway session of its own (scripts/with-secret-service.sh)
# on a virtual screen, against the reference server with the demo data. Every time, the very
# first call to the Secret Service must find the session's one keyring daemon with its login
# collection unlocked (a call that comes too early makes the bus start a second daemon, which
# has no login collection and asks for a new keyring's password), the first page must show,
# and no second daemon may have been started by the end.
#   RepeatedStartsTest.sh APP REFERENCE_SERVER SEED
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"

if [ "${1:-}" = "--in-session" ]; then
    app="$2" url="$3" screenshot="$4"
    alias="$(dbus-send --session --print-reply=literal --dest=org.freedesktop.secrets /org/freedesktop/secrets \
        org.freedesktop.Secret.Service.ReadAlias string:default 2>&1 | sed 's/^ *//' || true)"
    if [ "$alias" != "/org/freedesktop/secrets/collection/login" ]; then
        echo "The first call found no login collection: the default collection is '$alias'." >&2
        exit 1
    fi
    status=0
    timeout 60 xvfb-run -a -s "-screen 0 1920x1080x24" "$app" --server-url "$url" --screenshot "$screenshot" \
        || status=$?
    daemons=0
    for pid in $(pgrep -f '^(/usr/bin/)?gnome-keyring-daemon' || true); do
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null \
            | grep -qxF "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"; then
            daemons=$((daemons + 1))
        fi
    done
    if [ "$daemons" -ne 1 ]; then
        echo "The session had $daemons keyring daemons instead of one." >&2
        exit 1
    fi
    exit "$status"
fi

app="$1" server="$2" seed="$3"
# shellcheck source=scripts/reference-server.sh
source "$root/scripts/reference-server.sh"
# shellcheck source=tests/Ostrel_ServiceApp.Desktop/app-under-test.sh
source "$here/app-under-test.sh"
work="$(mktemp -d)"
trap 'stop_reference_server; rm -rf "$work"' EXIT
app_test_environment "$work"
start_reference_server "$server" "$seed" 0 "$work/reference-server.log"

for start in 1 2 3 4 5 6 7; do
    screenshot="$work/start-$start.png"
    status=0
    env -u DBUS_SESSION_BUS_ADDRESS -u LUMIVAST_IN_SECRET_SESSION \
        "$root/scripts/with-secret-service.sh" "$0" --in-session "$app" "$REFERENCE_SERVER_URL" "$screenshot" \
        || status=$?
    check_first_page "Start $start" "$status" "$screenshot" 'credential store could not'
done
echo "Seven starts on one data folder, each with one unlocked keyring."
