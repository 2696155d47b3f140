# shellcheck shell=bash
# Sourced where Qt's tools (moc, rcc) or a Qt program run and must stay
# silent: they warn without a UTF-8 locale, which a bare root or container
# lacks. use_utf8_locale keeps the caller's locale when it is a UTF-8 one,
# and takes C.UTF-8, which every Debian has, when it is not.
use_utf8_locale() {
    [ "$(locale charmap 2>/dev/null)" = UTF-8 ] || export LC_ALL=C.UTF-8
}
