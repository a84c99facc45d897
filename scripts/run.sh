#!/usr/bin/env bash
# Runs the application on this machine: installs what the build needs, builds the application
# and the reference master-data server, starts the server on loopback with the demo data, and
# the application pointed at it. Ends the server when the application ends.
#   scripts/run.sh [--port N] [application options...]
# Without a display the window opens in a virtual one (xvfb-run); without a D-Bus session the
# application gets a throwaway Secret Service (scripts/with-secret-service.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/reference-server.sh
source "$root/scripts/reference-server.sh"

port=8080
if [ "${1:-}" = "--port" ]; then
    port="$2"
    shift 2
fi

"$root/scripts/install-packages.sh"
build_dir="$root/build"
# The same options as the plain test build, so that the two commands share one build.
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
cmake --build "$build_dir" --parallel "$("$root/scripts/compile-jobs.sh")" --target reference-server Ostrel_ServiceApp

trap stop_reference_server EXIT
start_reference_server "$build_dir/tools/ReferenceServer/reference-server" \
    "$root/tools/ReferenceServer/demo-seed.json" "$port" "$build_dir/reference-server.log"
echo "Reference server: $REFERENCE_SERVER_URL (requests in $build_dir/reference-server.log)"
echo "Demo sign-in: technician@example.com / demo-technician"

launcher=()
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    echo "No D-Bus session: the application keeps its secrets in a throwaway keyring."
    launcher+=("$root/scripts/with-secret-service.sh")
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: the window opens in a virtual screen (xvfb-run)."
    launcher+=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi
"${launcher[@]}" "$build_dir/Ostrel_ServiceApp.Desktop/ostrel-service-app" --server-url "$REFERENCE_SERVER_URL" "$@"
