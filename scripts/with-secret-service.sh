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

# The answer of one call on the session bus, blanks squeezed; empty when the call fails.
bus_call() {
    dbus-send --session --print-reply=literal "$@" 2>/dev/null | sed 's/^ *//; s/  */ /g' || true
}
secrets_owned() {
    [ "$(bus_call --dest=org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
        string:org.freedesktop.secrets)" = "boolean true" ]
}
login_collection_ready() {
    [ "$(bus_call --dest=org.freedesktop.secrets /org/freedesktop/secrets org.freedesktop.Secret.Service.ReadAlias \
        string:default)" = "/org/freedesktop/secrets/collection/login" ] &&
        [ "$(bus_call --dest=org.freedesktop.secrets /org/freedesktop/secrets/collection/login \
            org.freedesktop.DBus.Properties.Get string:org.freedesktop.Secret.Collection string:Locked)" \
            = "variant boolean false" ]
}
# wait_for WHAT CHECK: up to 15 seconds for CHECK to hold.
wait_for() {
    local what="$1" check="$2" tries=0
    until "$check"; do
        tries=$((tries + 1))
        if [ "$tries" -gt 300 ]; then
            echo "with-secret-service.sh: $what within 15 seconds." >&2
            exit 1
        fi
        sleep 0.05
    done
}

# A fresh folder has no login keyring; --unlock creates it with the password read from stdin.
# The daemon forks and claims org.freedesktop.secrets a moment after this returns: a call to the
# name before that would let the bus start a second daemon of its own (D-Bus activation), with
# no unlocked login keyring, which asks for a new keyring's password and answers the calls in
# place of this one. So nothing else runs until this daemon owns the name and its login
# collection, the default one, is there and unlocked.
daemon_environment="$(printf 'lumivast-tests' |
    XDG_DATA_HOME="$keyring_home" gnome-keyring-daemon --unlock --components=secrets)"
# Its control socket, so that whatever asks for a keyring daemon finds this one.
while IFS= read -r line; do
    case "$line" in GNOME_KEYRING_CONTROL=*) export "${line?}" ;; esac
done <<<"$daemon_environment"
wait_for "The keyring daemon did not take the Secret Service's name" secrets_owned
wait_for "The keyring daemon's login collection was not there and unlocked" login_collection_ready
"$@"
