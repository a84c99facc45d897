#!/usr/bin/env bash
# The run command's own options, on a copy of scripts/run.sh whose installer, build, reference
# server and application are stand-ins that note how they were called: --help prints the usage
# and stops before anything is installed, built or started; a server the user names is the only
# one the application is given, and then no reference server is started.
#   RunCommandTest.sh
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
calls="$work/calls"
mkdir -p "$tree/scripts" "$tree/build/Ostrel_ServiceApp.Desktop" "$tree/build/tools/ReferenceServer" "$work/bin"
cp "$root/scripts/run.sh" "$root/scripts/reference-server.sh" "$root/scripts/compile-jobs.sh" "$tree/scripts/"

# stub FILE NAME [LINE...]: a program that notes "NAME arguments..." in the call log, then runs LINE...
stub() {
    local file="$1" name="$2"
    shift 2
    {
        echo '#!/usr/bin/env bash'
        echo "echo \"$name \$*\" >> \"$calls\""
        printf '%s\n' "$@"
    } >"$file"
    chmod +x "$file"
}
stub "$tree/scripts/install-packages.sh" install-packages
stub "$work/bin/cmake" cmake
stub "$tree/build/Ostrel_ServiceApp.Desktop/ostrel-service-app" app
stub "$tree/build/tools/ReferenceServer/reference-server" reference-server \
    'echo "Serving on http://127.0.0.1:4711/ with the demo data"' 'exec sleep 60'

failures=0
# run_case NAME EXPECTED_CALLS [ENV=VALUE...] -- ARGUMENTS...: runs the copy with the arguments
# and compares the call log (one call a line, in order) with the expected one.
run_case() {
    local name="$1" expected="$2"
    shift 2
    local environment=()
    while [ "$1" != "--" ]; do
        environment+=("$1")
        shift
    done
    shift
    rm -f "$calls"
    touch "$calls"
    # A session bus and a display "exist", so that the application is started directly.
    if ! env -u OSTREL_SERVER_URL PATH="$work/bin:$PATH" DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
        DISPLAY=:none "${environment[@]}" "$tree/scripts/run.sh" "$@" >"$work/out" 2>&1; then
        echo "FAILED $name: run.sh ended with an error:" >&2
        cat "$work/out" >&2
        failures=$((failures + 1))
        return
    fi
    local actual
    actual="$(grep -v '^cmake -S' "$calls" || true)"
    if [ "$actual" != "$expected" ]; then
        echo "FAILED $name: the calls were" >&2
        echo "$actual" >&2
        echo "instead of" >&2
        echo "$expected" >&2
        failures=$((failures + 1))
    fi
}

run_case "--help" "" -- --help
for option in --help -h; do
    run_case "$option after others" "" -- --port 9000 --screenshot shot.png "$option"
done
if ! grep -q -- '--server-url URL' "$work/out" || ! grep -q -- '--port N' "$work/out" \
    || ! grep -q -- '--screenshot FILE' "$work/out"; then
    echo "FAILED --help: the usage does not name the script's and the application's options:" >&2
    cat "$work/out" >&2
    failures=$((failures + 1))
fi

jobs="$("$root/scripts/compile-jobs.sh")"
demo="install-packages 
cmake --build $tree/build --parallel $jobs --target reference-server Ostrel_ServiceApp"
own="install-packages 
cmake --build $tree/build --parallel $jobs --target Ostrel_ServiceApp"
run_case "the demo server" "$demo
reference-server --seed $tree/tools/ReferenceServer/demo-seed.json --port 0
app --server-url http://127.0.0.1:4711/ --screenshot shot.png" -- --port 0 --screenshot shot.png
run_case "--server-url URL" "$own
app --screenshot shot.png --server-url https://master.example.test/" \
    -- --screenshot shot.png --server-url https://master.example.test/
run_case "--server-url=URL" "$own
app --server-url=http://127.0.0.1:9/" -- --server-url=http://127.0.0.1:9/
run_case "OSTREL_SERVER_URL" "$own
app " OSTREL_SERVER_URL=http://127.0.0.1:9/ --

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "The run command's options behave."
