#!/bin/sh
# tools/debian-packages.sh COMMAND PACKAGE...
#
# Makes sure that the Debian packages COMMAND ("make test") needs are installed:
# installs the missing ones with apt-get (through sudo when not root) after one
# line that names them, or, where that is not possible, stops with the
# apt-get line that installs them. On a system without dpkg nothing is
# checked: the build and the tests then name what they miss.
set -eu

command=$1
shift
command -v dpkg-query > /dev/null 2>&1 || exit 0

missing=""
for package in "$@"; do
    case " $missing " in *" $package "*) continue ;; esac
    status=$(dpkg-query -W -f='${Status}' "$package" 2> /dev/null || true)
    [ "$status" = "install ok installed" ] || missing="$missing $package"
done
[ -n "$missing" ] || exit 0
missing=${missing# }

stop() {
    echo "$command needs the Debian packages $missing. Install them with"
    echo "  sudo apt-get install $missing"
    case " $missing " in
        *" fp-compiler "*) echo "or leave out Free Pascal: $command FPC=OFF" ;;
    esac
    exit 1
}

if [ "$(id -u)" -eq 0 ]; then
    sudo=""
elif command -v sudo > /dev/null 2>&1; then
    sudo="sudo"
else
    stop
fi
command -v apt-get > /dev/null 2>&1 || stop

echo "=== $command installs the Debian packages it needs: $missing"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if $sudo apt-get update -q > "$log" 2>&1 &&
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing >> "$log" 2>&1; then
    exit 0
fi
tail -n 20 "$log"
stop
