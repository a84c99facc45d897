#!/usr/bin/env bash
# Runs the application on this machine: installs what the build needs, builds the application
# and the reference master-data server, starts the server on loopback with the demo data, and
# the application pointed at it. Ends the server when the application ends.
#   scripts/run.sh [--port N] [application options...]   (--help lists them)
# Without a display the window opens in a virtual one (xvfb-run); without a D-Bus session the
# application gets a throwaway Secret Service (scripts/with-secret-service.sh).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/reference-server.sh
source "$root/scripts/reference-server.sh"

usage() {
    cat <<'EOF'
Usage: scripts/run.sh [--port N] [--server-url URL] [--screenshot FILE]

Builds the application and the reference master-data server, serves the demo data on loopback
and opens the application against it (demo sign-in: technician@example.com / demo-technician).

Options of this script:
  --port N            serve the demo data on port N (default 8080; 0: any free port)
  -h, --help          print this help and stop

Options of the application (passed on to it, as is every other option):
  --server-url URL    use this master-data server instead (https, or http to this machine);
                      then no reference server is started. The environment variable
                      OSTREL_SERVER_URL does the same.
  --screenshot FILE   save a PNG of the window once the first page is shown, then quit
EOF
}

port=8080
# A server the user names (option or environment) is the one the application uses.
user_server_url="${OSTREL_SERVER_URL:-}"
app_options=()
while [ $# -gt 0 ]; do
    case "$1" in
    -h | --help)
        usage
        exit 0
        ;;
    --port | --server-url)
        if [ $# -lt 2 ]; then
            echo "run.sh: $1 needs a value (see --help)." >&2
            exit 2
        fi
        if [ "$1" = "--port" ]; then
            port="$2"
        else
            user_server_url="$2"
            app_options+=("$1" "$2")
        fi
        shift 2
        ;;
    --port=*)
        port="${1#*=}"
        shift
        ;;
    --server-url=*)
        user_server_url="${1#*=}"
        app_options+=("$1")
        shift
        ;;
    *)
        app_options+=("$1")
        shift
        ;;
    esac
done

"$root/scripts/install-packages.sh"
build_dir="$root/build"
targets=(Ostrel_ServiceApp)
if [ -z "$user_server_url" ]; then targets=(reference-server "${targets[@]}"); fi
# The same options as the plain test build, so that the two commands share one build.
cmake -S "$root" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
cmake --build "$build_dir" --parallel "$("$root/scripts/compile-jobs.sh")" --target "${targets[@]}"

if [ -n "$user_server_url" ]; then
    # The application is given the user's address only (it would take the first of two).
    echo "Server: $user_server_url (no reference server started)"
else
    trap stop_reference_server EXIT
    start_reference_server "$build_dir/tools/ReferenceServer/reference-server" \
        "$root/tools/ReferenceServer/demo-seed.json" "$port" "$build_dir/reference-server.log"
    echo "Reference server: $REFERENCE_SERVER_URL (requests in $build_dir/reference-server.log)"
    echo "Demo sign-in: technician@example.com / demo-technician"
    app_options=(--server-url "$REFERENCE_SERVER_URL" "${app_options[@]}")
fi

launcher=()
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    echo "No D-Bus session: the application keeps its secrets in a throwaway keyring."
    launcher+=("$root/scripts/with-secret-service.sh")
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display: the window opens in a virtual screen (xvfb-run)."
    launcher+=(xvfb-run -a -s "-screen 0 1920x1080x24")
fi
"${launcher[@]}" "$build_dir/Ostrel_ServiceApp.Desktop/ostrel-service-app" "${app_options[@]}"
