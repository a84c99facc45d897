#!/usr/bin/env bash
# Runs the command with a private session bus and an unlocked Secret Service (gnome-keyring with a
# throw-away keyring in a temporary home), so the credential-store tests use the real thing.
#   scripts/with-secret-service.sh ctest --test-dir build
set -euo pipefail
if [ "${OSTREL_SECRET_SERVICE_RUNNING:-}" = 1 ]; then
    exec "$@"
fi
keyring_home="$(mktemp -d)"
trap 'rm -rf "$keyring_home"' EXIT
export OSTREL_SECRET_SERVICE_RUNNING=1
dbus-run-session -- bash -c '
    export XDG_DATA_HOME="$1/share" XDG_RUNTIME_DIR="$1/run"
    mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    printf "throw-away" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
    # The daemon registers its name on the bus shortly after it returns.
    for _ in $(seq 50); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.ListNames | grep -q "org.freedesktop.secrets" && break
        sleep 0.1
    done
    shift
    "$@"' bash "$keyring_home" "$@"
