# Sourced by the scripts that watch a running rv3: its status line on request
# (SIGUSR1), read from the standard error it writes to a file.

# status_line PID STDERR_FILE: asks for a status line and prints it once it
# has been written (the newest one after five seconds at most).
status_line() {
  local before
  before=$(grep -c '^rv3 status:' "$2" || true)
  kill -USR1 "$1"
  for _ in $(seq 50); do
    [ "$(grep -c '^rv3 status:' "$2" || true)" -gt "$before" ] && break
    sleep 0.1
  done
  grep '^rv3 status:' "$2" | tail -n 1
}

# catches_status_request PID: true once the program has set its SIGUSR1
# handler; before that the signal would end it.
catches_status_request() {
  local mask
  mask=$(sed -n 's/^SigCgt:\s*//p' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (((0x$mask >> 9) & 1))
}
