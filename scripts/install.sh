#!/usr/bin/env bash
# Installs Kelvane Browser for the current user and, with --start, starts it.
#   program folder: ~/.local/share/kelvane (or $KELVANE_PREFIX)
#   launchers:      ~/.local/bin/kelvane, ~/.local/bin/kelvane-tool, and a desktop entry
#   update program: kvupdate in the program folder (rebuilds from this source tree)
#   log:            ~/.local/state/kelvane/kelvane.log (or $XDG_STATE_HOME/kelvane/)
# Only the browser and kelvane-tool are built here; scripts/run-tests.sh builds the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build} TARGETS="kelvane kelvane-tool" bash scripts/build.sh -DKELVANE_BENCH=OFF

PREFIX=${KELVANE_PREFIX:-$HOME/.local/share/kelvane}
BIN=$HOME/.local/bin
mkdir -p "$PREFIX" "$BIN" "$HOME/.local/share/applications"
install -m 0755 "${BUILD_DIR:-build}/src/kelvane" "${BUILD_DIR:-build}/src/kelvane-tool" "$PREFIX/"
# AutoUpdate's program, and the source tree it updates from.
install -m 0755 scripts/kvupdate "$PREFIX/kvupdate"
pwd > "$PREFIX/kvupdate.source"
# ... and the build folder it builds in, so an update reuses this build.
(cd "${BUILD_DIR:-build}" && pwd) > "$PREFIX/kvupdate.build"

cat > "$BIN/kelvane" <<LAUNCH
#!/usr/bin/env bash
# Chromium will not run as root with its sandbox on.
if [ "\$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
exec "$PREFIX/kelvane" "\$@"
LAUNCH
chmod 0755 "$BIN/kelvane"
ln -sf "$PREFIX/kelvane-tool" "$BIN/kelvane-tool"

# The program's icon in the user's icon theme: a scalable one and the usual sizes.
ICONS=${XDG_DATA_HOME:-$HOME/.local/share}/icons/hicolor
install -D -m 0644 resources/icons/kelvane.svg "$ICONS/scalable/apps/kelvane.svg"
for size in 16 24 32 48 64 128 256; do
  install -D -m 0644 "resources/icons/kelvane-$size.png" "$ICONS/${size}x${size}/apps/kelvane.png"
done
if command -v gtk-update-icon-cache >/dev/null 2>&1 && [ -f "$ICONS/index.theme" ]; then
  gtk-update-icon-cache -q "$ICONS" >/dev/null 2>&1 || true
fi

# StartupWMClass is the class of the browser's windows (the application's name), so that a
# running window groups with its launcher.
cat > "$HOME/.local/share/applications/kelvane.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Kelvane Browser
Comment=Browse the web
Icon=kelvane
Exec=$BIN/kelvane %u
Terminal=false
StartupNotify=true
StartupWMClass=Kelvane Browser
Categories=Network;WebBrowser;
MimeType=text/html;application/xhtml+xml;x-scheme-handler/http;x-scheme-handler/https;
DESKTOP
# The desktop's list of who opens what, so that "make default browser" (xdg-settings) finds us.
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database "$HOME/.local/share/applications" >/dev/null 2>&1 || true
fi

# What the installer records: the program folder.
"$PREFIX/kelvane-tool" settings set '\KelvaneBrowser\Main' 'App Path' "$PREFIX/"
echo "Kelvane Browser is installed in $PREFIX (start it with $BIN/kelvane)."

if [ "${1:-}" = "--start" ]; then
  shift
  # The browser runs on its own, away from this terminal; whatever it or the engine prints
  # goes to its log.
  LOG_DIR=${XDG_STATE_HOME:-$HOME/.local/state}/kelvane
  mkdir -p "$LOG_DIR" && chmod 0700 "$LOG_DIR"
  (umask 077 && setsid -f "$BIN/kelvane" "$@" </dev/null >>"$LOG_DIR/kelvane.log" 2>&1)
  echo "Kelvane Browser has started. Its log is $LOG_DIR/kelvane.log."
fi
