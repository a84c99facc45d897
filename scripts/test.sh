#!/usr/bin/env bash
# Installs what the build needs, configures, builds and runs every test.
#   scripts/test.sh              plain build in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build in build-sanitize/
# The plain run also checks every QML file with qmllint (no warning allowed) and ends with a
# short run of the fuzz targets (scripts/fuzz.sh, build in build-fuzz/).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-packages.sh"

# Line tables are all a failing test's stack trace needs; full debug information would make the
# builds several times larger and their links slower.
build_dir="$root/build"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
if [ "${1:-}" = "--sanitize" ]; then
    build_dir="$root/build-sanitize"
    options=(-DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DLUMIVAST_SANITIZE=ON)
    # LeakSanitizer's check at exit could crash in its own tracer ("Tracer caught signal 11") and
    # fail a test that had passed: GCC 12's runtime takes a thread-local block that happens to
    # start at a certain offset in its page for a header of old glibc versions and reads past
    # it. Without its __tls_get_addr interceptor it never does; such blocks are heap blocks
    # reachable from the thread's own data, so leaks are still found through them.
    export ASAN_OPTIONS="intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
fi

cmake -S "$root" -B "$build_dir" -G Ninja "${options[@]}"
cmake --build "$build_dir" --parallel "$("$root/scripts/compile-jobs.sh")"
if [ "${1:-}" != "--sanitize" ]; then
    # Every QML file of the project through qmllint; any warning fails the run.
    cmake --build "$build_dir" --target all_qmllint
    # A QML file that names the pages' singletons must import their module: its compiled
    # bindings look them up there and, without the import, wait for them for ever.
    unimported="$(grep -rlE '(Texts|AppResources)\.' --include='*.qml' "$root/Ostrel_ServiceApp.Core" \
        | xargs -r grep -L '^import Ostrel_ServiceApp.Core$' || true)"
    if [ -n "$unimported" ]; then
        echo "These QML files use Texts or AppResources without 'import Ostrel_ServiceApp.Core':" >&2
        echo "$unimported" >&2
        exit 1
    fi
fi
export QT_QPA_PLATFORM=offscreen
# The credential-store tests need a Secret Service: run them all inside a session that has one.
"$root/scripts/with-secret-service.sh" \
    ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 300
if [ "${1:-}" != "--sanitize" ]; then
    "$root/scripts/fuzz.sh"
fi
