# Sourced by windows.sh: wine in prefixes of the build's own, each with a home folder of its
# own (wine links the prefix's Documents and Desktop into $HOME), without the menu builder that
# would write Linux menu entries, and without the Mono and Gecko questions.
wine_root=$out/wine

# Runs a command under wine in the prefix named $1, made fresh when asked with fresh=1.
in_prefix() {
  local name=$1
  shift
  (
    export HOME=$wine_root/$name-home
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
    export WINEPREFIX=$wine_root/$name WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
    mkdir -p "$HOME"
    "$@"
  )
}

# Makes a fresh prefix named $1.
new_prefix() {
  rm -rf "$wine_root/$1" "$wine_root/$1-home"
  mkdir -p "$wine_root"
  in_prefix "$1" wine wineboot --init >/dev/null 2>&1
  in_prefix "$1" wineserver -w
}

# A display of the tests' own, with the Finnish keyboard set before wine starts (wine keeps the
# layout it read then, and xdotool's ä and ö need the Finnish one).
start_display() {
  local number=171
  while [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ]; do
    number=$((number + 1))
  done
  # -noreset: else the server starts afresh, with the US keyboard, when setxkbmap disconnects.
  Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp -noreset >"$out/xvfb.log" 2>&1 &
  display_pid=$!
  export DISPLAY=":$number"
  for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
  done
  setxkbmap fi
}

stop_display() {
  [ -n "${display_pid:-}" ] && kill "$display_pid" 2>/dev/null && wait "$display_pid" 2>/dev/null
  display_pid=
}

# The first window whose title matches, waited for; empty after the wait.
window_named() {
  { timeout "${2:-60}" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null || true; } |
    head -1
}

# Types into the window: each argument is a text to type, or a key chord after "key:".
type_into() {
  local window=$1 step
  shift
  xdotool windowfocus --sync "$window"
  for step in "$@"; do
    case $step in
      key:*) xdotool key --delay 60 ${step#key:} ;;
      *) xdotool type --delay 60 "$step" ;;
    esac
  done
}

# Waits until the command succeeds; false after the wait.
eventually() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 4))); do
    "$@" && return 0
    sleep 0.25
  done
  return 1
}
