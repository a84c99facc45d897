# Sourced by the tests that start the application executable on a virtual screen.
# app_test_environment WORK: a data and a settings folder of its own below WORK, Qt Quick's
# software renderer, the platform xvfb-run gives, and in sanitizer builds the leak suppressions
# the application's run needs.
app_test_environment() {
    local work="$1"
    export XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" QT_QUICK_BACKEND=software
    unset QT_QPA_PLATFORM
    # In sanitizer builds: Qt keeps decoded images and their scene-graph textures in its process-wide
    # pixmap cache and does not free them at exit (the same blocks tests/support/QtQuickLeakSuppressions.h
    # passes by in the page tests). Qt's libraries have no frame pointers: unwind slowly to see them.
    printf '%s\n' 'leak:QQuickPixmap::load' 'leak:QQuickPixmap::setImage' \
        'leak:QQuickTextureFactory::textureFactoryForImage' 'leak:QSGRenderContext::textureForFactory' \
        >"$work/lsan-suppressions.txt"
    export LSAN_OPTIONS="fast_unwind_on_malloc=0:suppressions=$work/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

# check_first_page WHAT STATUS SCREENSHOT [PATTERN]: fails (with the application's log) unless the
# run WHAT ended with STATUS 0, wrote the picture and logged neither that its first page could not
# be shown nor a line matching the extended regular expression PATTERN.
check_first_page() {
    local what="$1" status="$2" screenshot="$3" pattern="${4:-}"
    local log
    log="$(find "$XDG_DATA_HOME" -name '*.jsonl' -print -quit)"
    if [ "$status" -ne 0 ] || [ ! -s "$screenshot" ]; then
        echo "$what ended with $status and wrote no picture." >&2
        [ -n "$log" ] && cat "$log" >&2
        exit 1
    fi
    if [ -z "$log" ] || grep -q 'The first page could not be shown' "$log" \
        || { [ -n "$pattern" ] && grep -qE "$pattern" "$log"; }; then
        echo "$what did not show its first page as it should:" >&2
        [ -n "$log" ] && cat "$log" >&2
        exit 1
    fi
}
