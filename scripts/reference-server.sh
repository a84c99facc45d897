# Sourced by scripts that need the reference master-data server on loopback.
# start_reference_server BINARY SEED PORT LOG: starts it in the background (PORT 0: any free
# port), waits until it serves, and sets REFERENCE_SERVER_PID and REFERENCE_SERVER_URL. Fails
# when it does not come up within 15 seconds (its log says why).
start_reference_server() {
    local binary="$1" seed="$2" port="$3" log="$4"
    "$binary" --seed "$seed" --port "$port" >"$log" 2>&1 &
    REFERENCE_SERVER_PID=$!
    REFERENCE_SERVER_URL=""
    local waited=0
    while [ "$waited" -lt 150 ]; do
        REFERENCE_SERVER_URL="$(sed -n 's/^Serving on \([^ ]*\).*/\1/p' "$log" | head -n 1)"
        if [ -n "$REFERENCE_SERVER_URL" ]; then return 0; fi
        if ! kill -0 "$REFERENCE_SERVER_PID" 2>/dev/null; then break; fi
        sleep 0.1
        waited=$((waited + 1))
    done
    echo "The reference server did not start:" >&2
    cat "$log" >&2
    return 1
}

# stop_reference_server: ends the server start_reference_server started, if it still runs.
stop_reference_server() {
    if [ -n "${REFERENCE_SERVER_PID:-}" ]; then
        kill "$REFERENCE_SERVER_PID" 2>/dev/null || true
        wait "$REFERENCE_SERVER_PID" 2>/dev/null || true
        REFERENCE_SERVER_PID=""
    fi
}
