#!/bin/sh
# Runs a test program in a private network namespace with the loopback
# interface up, so that the servers it starts are reachable from it alone.
exec unshare -rn sh -c 'ip link set lo up && exec "$@"' netns "$@"
