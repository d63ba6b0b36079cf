# shellcheck shell=bash
# The browser stand-ins in a Wine prefix, for ./dev and for anyone who wants them in a shell.
# Source this file; it defines:
#
#   register_browser_standins BUILD
#                           points the browser control's class id of $WINEPREFIX at
#                           BUILD/testbed/browser/kxbrowsercontrol.dll (regsvr32) and copies
#                           BUILD/testbed/browser/WebView2Loader.dll into the prefix's system
#                           folder. Once per prefix, and again after either DLL was rebuilt.
#                           Returns non-zero, with a line that says what to build, when they are
#                           not built, and non-zero when registering failed.
#
# The stand-ins start Chromium themselves (KX_CHROMIUM, else /usr/bin/chromium) and trust the
# test key named by KX_TEST_KEY.

register_browser_standins() {
  local build="${1:?register_browser_standins needs the build folder}"
  : "${WINEPREFIX:?register_browser_standins needs WINEPREFIX}"
  local dir="$build/testbed/browser"
  local control="$dir/kxbrowsercontrol.dll" loader="$dir/WebView2Loader.dll"
  if [ ! -f "$control" ] || [ ! -f "$loader" ]; then
    echo "The browser stand-ins are not built in $build: build its targets kxbrowsercontrol and WebView2Loader (./dev test builds them)." >&2
    return 1
  fi
  local stamp="$WINEPREFIX/.kx-browser-standins" wanted
  wanted="$(stat -c '%n %Y %s' "$control" "$loader")"
  if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$wanted" ]; then
    return 0
  fi
  cp "$loader" "$WINEPREFIX/drive_c/windows/system32/WebView2Loader.dll" || return 1
  wine regsvr32 /s "$(winepath -w "$control")" >/dev/null 2>&1 </dev/null || return 1
  printf '%s\n' "$wanted" >"$stamp"
}
