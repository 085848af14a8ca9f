# Sourced by scripts/play and scripts/test: configure and build with one line of
# progress; the full output goes to DIR/build.log and the errors are shown in full
# when the build fails.

# quiet_configure DIR CMAKE_ARGS...
quiet_configure() {
    local dir=$1
    shift
    mkdir -p "$dir"
    if ! cmake -S "$root" -B "$dir" -G Ninja "$@" >"$dir/configure.log" 2>&1; then
        echo "configure: failed (full log: $dir/configure.log)" >&2
        cat "$dir/configure.log" >&2
        return 1
    fi
}

# quiet_build DIR [cmake --build ARGS...]
quiet_build() {
    local dir=$1
    shift
    local log="$dir/build.log" tty=0 status
    [ -t 1 ] && tty=1
    [ $tty -eq 1 ] || echo "build: $dir (full log: $log)"
    set +e
    cmake --build "$dir" "$@" 2>&1 | tee "$log" | awk -v tty=$tty '
        match($0, /^\[[0-9]+\/[0-9]+\]/) {
            if (tty) {
                split(substr($0, 2, RLENGTH - 2), n, "/")
                printf "\rbuild: step %d of %d (%d %%)", n[1], n[2], 100 * n[1] / n[2]
                fflush()
            }
        }
        END { if (tty) printf "\n" }'
    status=${PIPESTATUS[0]}
    set -e
    if [ "$status" -ne 0 ]; then
        # Everything but the progress lines: the failed commands and their errors.
        echo "build: failed (full log: $log)" >&2
        grep -v -E '^\[[0-9]+/[0-9]+\] ' "$log" >&2 || true
        return "$status"
    fi
}
