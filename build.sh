#!/usr/bin/env bash
# Installs what is missing on a Debian 12 machine, builds, and then either starts the phone or runs
# the whole test suite.
#
#   ./build.sh start [travona start options]   the phone, with its screen in a browser
#   ./build.sh test                            every test, the browser test included
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$here"
mode="${1:-start}"
shift || true

build_packages=(build-essential cmake ninja-build pkg-config zlib1g-dev libpng-dev libjpeg62-turbo-dev libfreetype-dev
                fonts-dejavu-core fonts-dejavu-extra libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev
                nlohmann-json3-dev)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev chromium nodejs npm)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    # A machine may carry its own Node.js; the Debian one is only needed where there is none.
    if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
        local kept=()
        for package in "${missing[@]}"; do
            [ "$package" = nodejs ] || [ "$package" = npm ] || kept+=("$package")
        done
        missing=("${kept[@]}")
    fi
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "Installing ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

jobs="$(nproc)"

case "$mode" in
start)
    install_missing "${build_packages[@]}"
    cmake --preset release -DTRAVONA_TESTS=OFF -DTRAVONA_BENCH=OFF >/dev/null
    cmake --build --preset release -j "$jobs" --target travona
    exec ./build/release/device/travona start "$@"
    ;;
test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    cmake --preset debug >/dev/null
    cmake --build --preset debug -j "$jobs"
    ctest --preset debug -j "$jobs"
    if [ -f tests/browser/package.json ]; then
        (cd tests/browser && npm ci --no-audit --no-fund --silent &&
            TRAVONA_BUILD_DIR="$here/build/debug" TRAVONA_PHONE=travona node --test viewer.test.mjs)
    fi
    ;;
*)
    echo "usage: ./build.sh start [options] | ./build.sh test" >&2
    exit 2
    ;;
esac
