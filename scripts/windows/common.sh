# Shared settings of the Windows scripts (sourced, not run).
# Everything that is built once and reused (Qt, GoogleTest, the Wine prefix) lives in a cache
# outside the work tree, so a fresh clone reuses it and git never sees it.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
win_cache="${QX580_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/qx580-windows}"
win_toolchain="$root/cmake/mingw-w64-x86_64.cmake"
win_triplet=x86_64-w64-mingw32
win_sysroot=/usr/$win_triplet
wine_bin=/usr/lib/wine/wine64
export WINEPREFIX="${WINEPREFIX:-$win_cache/wineprefix}"
export WINEARCH=win64
# Wine's own chatter (fixme:, err: about missing devices) would bury the tests' output.
export WINEDEBUG="${WINEDEBUG:--all}"
win_jobs=$(nproc)
[ "$win_jobs" -gt 8 ] && win_jobs=8

# The Qt built for Windows must be the same version as the host Qt whose tools (moc, uic, rcc)
# the cross build runs.
win_qt_version() { dpkg-query -W -f='${source:Version}' qt6-base-dev-tools; }
win_qt_prefix() { echo "$win_cache/qt-$(win_qt_version | sed 's/[^A-Za-z0-9.+-]/_/g')"; }
# Built with scripts/windows/xlsxwriter-wide-paths.patch (its Windows file opening), so it has a
# folder of its own beside the unpatched build.
win_xlsxwriter_prefix() {
  echo "$win_cache/xlsxwriter-$(dpkg-query -W -f='${source:Version}' libxlsxwriter-dev | sed 's/[^A-Za-z0-9.+-]/_/g')-widepaths"
}
win_gtest_prefix() {
  echo "$win_cache/googletest-$(dpkg-query -W -f='${Version}' googletest | sed 's/[^A-Za-z0-9.+-]/_/g')"
}

# The font packages scripts/setup installs: the faces the Windows tests are given, whatever else
# the machine has.
win_test_font_packages() { echo fonts-dejavu-core fonts-liberation2 fonts-noto-cjk; }

# The MinGW runtime DLLs a program built with the -posix compilers needs, and their folders.
win_runtime_dlls() {
  local dll
  for dll in libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll; do
    "$win_triplet-g++-posix" -print-file-name=$dll
  done
}
win_runtime_dirs() {
  local f dirs=""
  for f in $(win_runtime_dlls); do
    case ";$dirs;" in *";$(dirname "$f");"*) ;; *) dirs+="${dirs:+;}$(dirname "$f")" ;; esac
  done
  echo "$dirs"
}

# Creates the Wine prefix once; quietly, without the Mono and Gecko install prompts.
win_prefix_ready() {
  [ -f "$WINEPREFIX/.ready" ] && return 0
  mkdir -p "$WINEPREFIX"
  # Tests start at once: one makes the prefix while the others wait for it.
  (
    flock 8
    if [ ! -f "$WINEPREFIX/.ready" ]; then
      WINEDLLOVERRIDES="mscoree,mshtml=" "$wine_bin" wineboot --init >/dev/null 2>&1 || true
      # wineboot returns before the prefix is written out; wineserver -w waits for it.
      /usr/lib/wine/wineserver -w || true
      touch "$WINEPREFIX/.ready"
    fi
  ) 8>"$WINEPREFIX.lock"
}

# Runs a Windows program under Wine with the given folders on its PATH (Windows separators).
# Usage: win_run "DIR1;DIR2" program.exe args...
win_run() {
  local path_dirs=$1; shift
  local winpath=""
  local d
  IFS=';' read -ra dirs <<<"$path_dirs"
  for d in "${dirs[@]}"; do
    [ -n "$d" ] && winpath+="Z:${d//\//\\};"
  done
  WINEPATH="$winpath" "$wine_bin" "$@"
}
