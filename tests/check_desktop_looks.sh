#!/usr/bin/env bash
# Shows the window under the desktops' own themes and fonts, as Debian's
# packages give them, each in a real X server of its own, and has
# tst_desktoplook judge it there: every caption within its control, every
# glyph inside its frame, every text readable, the window on the screen.
# A picture of each is kept in PICTURES.
#   check_desktop_looks.sh TST_DESKTOPLOOK PICTURES [NOTO_FONTS [LIBERATION_FONTS]]
# NOTO_FONTS is a folder with Noto Sans, KDE's font, which is kept out of the
# other tests' way (where it is installed it becomes Qt's default font); the
# KDE settings are skipped without it. LIBERATION_FONTS is a folder with the
# fonts of fonts-liberation2, for a system whose only fonts they are; that
# setting is skipped without it.
# Needs: Xvfb, xrdb, xprop (xvfb, x11-xserver-utils, x11-utils), openbox, ImageMagick's
# convert (imagemagick), which resamples the portrait's yardstick, qt6-gtk-platformtheme, the
# fonts Cantarell (fonts-cantarell) and DejaVu Sans (fonts-dejavu-core), and
# Breeze for Qt 6 (kde-style-breeze) and Plasma 6's platform theme
# (plasma-integration) where Debian has them.
set -euo pipefail
test_program=$1
pictures=$2
noto=${3:-}
liberation=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../scripts/utf8-locale.sh
. "$here/../scripts/utf8-locale.sh"
use_utf8_locale
mkdir -p "$pictures"

# Breeze for Qt 6 where the release has it, else Qt's Fusion, as on a
# Plasma desktop without it.
if [ -n "$(find /usr/lib -path '*qt6/plugins/styles/breeze*' -print -quit 2>/dev/null)" ]; then
    kde_style=Breeze
else
    kde_style=Fusion
fi
# Plasma 6's own platform theme for Qt programs (plasma-integration), where
# the release has it.
plasma_theme=$(find /usr/lib -path '*qt6/plugins/platformthemes/KDEPlasmaPlatformTheme6.so' \
    -print -quit 2>/dev/null)
if [ "$kde_style" = Breeze ]; then
    kde_look_style=breeze
else
    kde_look_style=fusion
fi

# The work area is what a desktop's top bar leaves of the screen, as
# "x, y, width, height"; the whole screen where it is empty. A row whose
# window manager is openbox has Openbox frame the window (and leave the work
# area), so that the whole frame is judged, and keeps a picture of the
# whole screen beside the window's.
# name | screen | work area | X resources | desktop | GTK theme | GTK font | Qt scale | expected font | window manager
settings=(
    "bare|1024x768x24||||||1|"
    "gnome-adwaita-10pt|1024x768x24|||GNOME|Adwaita|Cantarell 10|1|Cantarell,10"
    "gnome-adwaita-11pt|1024x768x24|||GNOME|Adwaita|Cantarell 11|1|Cantarell,11"
    "gnome-adwaita-12pt|1024x768x24|||GNOME|Adwaita|Cantarell 12|1|Cantarell,12"
    "gnome-adwaita-14pt|1280x1024x24|||GNOME|Adwaita|Cantarell 14|1|Cantarell,14"
    "gnome-adwaita-dejavu-11pt|1024x768x24|||GNOME|Adwaita|DejaVu Sans 11|1|DejaVu Sans,11"
    "gnome-adwaita-dejavu-mono-10pt|1024x768x24|||GNOME|Adwaita|DejaVu Sans Mono 10|1|DejaVu Sans Mono,10"
    "gnome-adwaita-dark-11pt|1024x768x24|||GNOME|Adwaita-dark|Cantarell 11|1|Cantarell,11"
    "gnome-highcontrast-11pt|1024x768x24|||GNOME|HighContrast|Cantarell 11|1|Cantarell,11"
    "gnome-highcontrastinverse-11pt|1024x768x24|||GNOME|HighContrastInverse|Cantarell 11|1|Cantarell,11"
    "gnome-large-text|1280x1024x24||Xft.dpi: 120|GNOME|Adwaita|Cantarell 11|1|Cantarell,11"
    "laptop-1366x768-gnome-text-scale-1.5|1366x768x24|0, 32, 1366, 736|Xft.dpi: 144|GNOME|Adwaita|Cantarell 11|1|Cantarell,11"
    "laptop-1366x768-gnome-18pt|1366x768x24|0, 32, 1366, 736||GNOME|Adwaita|Cantarell 18|1|Cantarell,18"
    "small-screen-640x480-gnome-11pt|640x480x24|||GNOME|Adwaita|Cantarell 11|1|Cantarell,11"
    "screen-1920x1080-gnome-text-scale-1.5|1920x1080x24||Xft.dpi: 144|GNOME|Adwaita|Cantarell 11|1|Cantarell,11"
    "screen-1920x1080-gnome-sans-36|1920x1080x24|||GNOME|Adwaita|Sans 36|1|DejaVu Sans,36"
    "kde-noto-10pt|1024x768x24|||KDE||Noto Sans,10|1|Noto Sans,10"
    "kde-plasma6-breeze-dark|1024x768x24|||PLASMA|BreezeDark|Noto Sans,10|1|Noto Sans,10"
    "fonts-liberation2-only|1024x768x24|||LIBERATION||||1|"
    "small-screen-640x480|640x480x24||||||1|"
    "small-screen-640x360|640x360x24||||||1|"
    "small-screen-640x290|640x290x24||||||1|"
    "small-screen-320x240|320x240x24||||||1|"
    "screen-1024x768-scale-1.25|1024x768x24||||||1.25|"
    "screen-1280x1024-scale-1.5|1280x1024x24||||||1.5|"
    "screen-1920x1080-scale-1.75|1920x1080x24||||||1.75|"
    "screen-1280x1024-scale-2|1280x1024x24||||||2|"
    "screen-2560x1440-scale-2.5|2560x1440x24||||||2.5|"
    "framed-320x240|320x240x24||||||1||openbox"
    "framed-640x480|640x480x24||||||1||openbox"
    "framed-640x360|640x360x24||||||1||openbox"
    "framed-640x320|640x320x24||||||1||openbox"
    "framed-640x290|640x290x24||||||1||openbox"
    "framed-800x480|800x480x24||||||1||openbox"
    "framed-1024x600-text-scale-1.5|1024x600x24||Xft.dpi: 144||||1||openbox"
    "framed-1024x600-scale-2|1024x600x24||||||2||openbox"
    "framed-1366x768-text-scale-2|1366x768x24|0, 32, 1366, 736|Xft.dpi: 192|GNOME|Adwaita|Cantarell 11|1|Cantarell,11|openbox"
    "framed-1366x768-gnome-18pt|1366x768x24|0, 32, 1366, 736||GNOME|Adwaita|Cantarell 18|1|Cantarell,18|openbox"
    "framed-1280x800-text-scale-1.25-14pt|1280x800x24|0, 32, 1280, 768|Xft.dpi: 120|GNOME|Adwaita|Cantarell 14|1|Cantarell,14|openbox"
    "framed-1920x1080-scale-3|1920x1080x24||||||3||openbox"
)

# A fontconfig that sees the system's rules but only the fonts of one folder
# (and, for KDE, the system's fonts too), as if they were installed.
write_fonts_conf() {
    {
        echo '<?xml version="1.0"?>'
        echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
        echo '<fontconfig>'
        if [ "$2" = alone ]; then
            echo '  <include ignore_missing="yes">/etc/fonts/conf.d</include>'
        else
            echo '  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>'
        fi
        echo "  <dir>$1</dir>"
        echo "  <cachedir>$home/.cache/fontconfig</cachedir>"
        echo '</fontconfig>'
    } >"$home/fonts.conf"
}

# start_openbox WORK_AREA: Openbox with its own theme, leaving the top of the
# work area ("x, y, width, height") free as a top bar would; waits until it
# manages the screen. It ends with the X server.
start_openbox() {
    local top=0
    [ -z "$1" ] || top=$(echo "$1" | cut -d, -f2 | tr -d ' ')
    mkdir -p "$config/openbox"
    cat >"$config/openbox/rc.xml" <<RC
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>$top</top><bottom>0</bottom><left>0</left><right>0</right></margins>
</openbox_config>
RC
    HOME="$home" XDG_CONFIG_HOME="$config" openbox --config-file "$config/openbox/rc.xml" \
        >"$home/openbox.log" 2>&1 &
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    echo "Openbox did not start:" >&2
    cat "$home/openbox.log" >&2
    return 1
}

failed=()
for row in "${settings[@]}"; do
    IFS='|' read -r name screen work_area resources desktop gtk_theme gtk_font scale font wm <<<"$row"
    # GLYPHWISE_LOOKS, a regular expression, picks the rows to run by name.
    [[ -z "${GLYPHWISE_LOOKS:-}" || "$name" =~ $GLYPHWISE_LOOKS ]] || continue
    if [ "$desktop" = KDE ] && [ ! -f "$noto/NotoSans-Regular.ttf" ]; then
        echo "=== $name: skipped, no Noto Sans given"
        continue
    fi
    if [ "$desktop" = PLASMA ] && { [ -z "$plasma_theme" ] ||
        [ ! -f "/usr/share/color-schemes/$gtk_theme.colors" ] || [ "$kde_style" != Breeze ]; }; then
        echo "=== $name: skipped, no Plasma 6 platform theme, Breeze and $gtk_theme here"
        continue
    fi
    if [ "$desktop" = LIBERATION ] && [ ! -f "$liberation/LiberationSans-Regular.ttf" ]; then
        echo "=== $name: skipped, no fonts of fonts-liberation2 given"
        continue
    fi
    home=$(mktemp -d)
    config=$home/.config
    mkdir -p "$config" "$home/runtime"
    chmod 700 "$home/runtime"
    environment=(HOME="$home" XDG_CONFIG_HOME="$config" XDG_RUNTIME_DIR="$home/runtime"
        XDG_CACHE_HOME="$home/.cache" QT_SCALE_FACTOR="$scale"
        GLYPHWISE_LOOK_NAME="$name" GLYPHWISE_LOOK_FONT="$font" GLYPHWISE_LOOK_PICTURES="$pictures")
    [ "$name" = bare ] && environment+=(GLYPHWISE_LOOK_DESIGN=1)
    [ "$wm" = openbox ] && environment+=(GLYPHWISE_LOOK_FRAMED=1)
    case "$desktop" in
    GNOME)
        # What GNOME's settings daemon hands GTK, as GTK reads it without one.
        mkdir -p "$config/gtk-3.0"
        {
            echo "[Settings]"
            echo "gtk-theme-name=$gtk_theme"
            echo "gtk-font-name=$gtk_font"
        } >"$config/gtk-3.0/settings.ini"
        environment+=(XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_DESKTOP=gnome DESKTOP_SESSION=gnome)
        ;;
    KDE | PLASMA)
        # Plasma's defaults as its settings file holds them, read by Qt's own
        # KDE theme or Plasma's; Noto Sans through fontconfig, as if installed.
        # A colour scheme chosen in Plasma's settings is copied into the file.
        : >"$config/kdeglobals"
        if [ "$desktop" = PLASMA ]; then
            cat "/usr/share/color-schemes/$gtk_theme.colors" >"$config/kdeglobals"
            printf '\n' >>"$config/kdeglobals"
        fi
        cat >>"$config/kdeglobals" <<KDEGLOBALS
[General]
font=$gtk_font,-1,5,50,0,0,0,0,0
menuFont=$gtk_font,-1,5,50,0,0,0,0,0
widgetStyle=$kde_style

[KDE]
widgetStyle=$kde_style
KDEGLOBALS
        write_fonts_conf "$noto" beside
        environment+=(XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=6
            FONTCONFIG_FILE="$home/fonts.conf" GLYPHWISE_LOOK_STYLE="$kde_look_style")
        ;;
    LIBERATION)
        # Its only fonts; the drawn letter keeps the program's own.
        write_fonts_conf "$liberation" alone
        environment+=(FONTCONFIG_FILE="$home/fonts.conf")
        ;;
    esac
    echo "=== $name"
    status=0
    (
        # shellcheck disable=SC2034 # read by xvfb.sh
        xvfb_screen=$screen
        # shellcheck source=../scripts/xvfb.sh
        . "$here/../scripts/xvfb.sh"
        if [ -n "$resources" ]; then
            echo "$resources" | xrdb -nocpp -merge
        fi
        if [ "$wm" = openbox ]; then
            start_openbox "$work_area"
        elif [ -n "$work_area" ]; then
            xprop -root -f _NET_WORKAREA 32cccc -set _NET_WORKAREA "$work_area"
        fi
        env "${environment[@]}" "$test_program" -o -,txt
    ) || status=$?
    rm -rf "$home"
    [ "$status" -eq 0 ] || failed+=("$name")
done

if [ ${#failed[@]} -gt 0 ]; then
    echo "FAIL under: ${failed[*]}" >&2
    exit 1
fi
echo "every setting passed; pictures in $pictures"
