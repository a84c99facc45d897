#!/usr/bin/env bash
# Prints how many compile jobs this machine runs at once: a few translation units (the
# registrations of the application's entities) take about 3 GB of compiler memory each, so no
# more jobs than the memory holds, and no more than the processors.
set -euo pipefail
memory_gb=$(awk '/^MemTotal:/ { print int($2 / 1048576) }' /proc/meminfo)
jobs=$((memory_gb / 3))
if [ "$jobs" -gt "$(nproc)" ]; then jobs=$(nproc); fi
if [ "$jobs" -lt 1 ]; then jobs=1; fi
echo "$jobs"
