#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with an unlocked Secret Service (gnome-keyring),
# as the credential-store tests need: scripts/with-secret-service.sh ctest --test-dir build
# The keyring lives in a throwaway folder with a throwaway password, so no real keyring is read
# or written; the daemon ends with the session.
set -euo pipefail
if [ -z "${LUMIVAST_IN_SECRET_SESSION:-}" ]; then
    export LUMIVAST_IN_SECRET_SESSION=1
    exec dbus-run-session -- "$0" "$@"
fi
keyring_home="$(mktemp -d)"
trap 'rm -rf "$keyring_home"' EXIT
# A fresh folder has no login keyring; --unlock creates it with the password read from stdin.
printf 'lumivast-tests' | XDG_DATA_HOME="$keyring_home" gnome-keyring-daemon --unlock --components=secrets >/dev/null
"$@"
