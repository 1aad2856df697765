# Shell functions of the commands vant, zephed, vant-setup and w16-progman (sourced).

# The W16_ settings that name a file or folder are read by the program, after the command
# has changed to the suite's folder: a relative one is made absolute from the folder the
# command was started in.
w16_absolute_settings() {
  for w16_name in $(env | sed -n 's/^\(W16_[A-Za-z0-9_]*\)=.*/\1/p'); do
    case "$w16_name" in
      W16_DRIVE_C | W16_PROGRAMS | W16_AUTOMATION | W16_AUTOMATION_OUT | W16_AUTOMATION_CHILD_*) ;;
      *) continue ;;
    esac
    eval "w16_value=\${$w16_name}"
    case "$w16_value" in
      "" | /*) ;;
      *) export "$w16_name=$PWD/$w16_value" ;;
    esac
  done
}

# Ends the command with advice when there is no display to open a window on and no backend
# was asked for. $1 is the command's name; the other arguments are lines of advice.
w16_need_display() {
  [ -n "${W16_BACKEND:-}${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && return 0
  echo "$1: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)." >&2
  echo "  Start it from a desktop session, or under a virtual one: xvfb-run $1" >&2
  shift
  for w16_line in "$@"; do
    echo "  $w16_line" >&2
  done
  exit 1
}
