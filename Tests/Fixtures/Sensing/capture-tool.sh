#!/bin/sh
# Stands in for the capture tool in tests. "stream DIR" copies the fifo
# DIR/feed to its output; "lookback DIR" prints DIR/lookback.txt, after
# waiting for DIR/lookback-go when DIR/lookback-wait is there. Each run adds
# its process id to DIR/launches or DIR/lookbacks.
mode="$1"
dir="$2"
case "$mode" in
stream)
    echo "$$" >> "$dir/launches"
    exec cat "$dir/feed"
    ;;
lookback)
    if [ -f "$dir/lookback-wait" ]; then
        while [ ! -f "$dir/lookback-go" ]; do sleep 0.02; done
    fi
    echo "$$" >> "$dir/lookbacks"
    [ -f "$dir/lookback.txt" ] && cat "$dir/lookback.txt"
    exit 0
    ;;
esac
exit 1
