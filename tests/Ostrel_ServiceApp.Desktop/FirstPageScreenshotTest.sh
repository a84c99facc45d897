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
# shellcheck source=tests/Ostrel_ServiceApp.Desktop/app-under-test.sh
source "$root/tests/Ostrel_ServiceApp.Desktop/app-under-test.sh"

work="$(mktemp -d)"
trap 'stop_reference_server; rm -rf "$work"' EXIT
app_test_environment "$work"
start_reference_server "$server" "$seed" 0 "$work/reference-server.log"

rm -f "$screenshot"
launcher=()
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then launcher+=("$root/scripts/with-secret-service.sh"); fi
status=0
timeout 120 "${launcher[@]}" xvfb-run -a -s "-screen 0 1920x1080x24" \
    "$app" --server-url "$REFERENCE_SERVER_URL" --screenshot "$screenshot" || status=$?

check_first_page "The application" "$status" "$screenshot"
echo "First page shown; picture in $screenshot"
