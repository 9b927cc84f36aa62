#!/bin/sh
# Installs the Debian packages that building, running and testing need, and
# only those that are missing. Uses sudo when not root; never asks questions.
set -eu

packages="cmake g++ make pkg-config qt6-base-dev qt6-image-formats-plugins libasound2-dev
libgtest-dev libgmock-dev libbenchmark-dev libseccomp-dev zlib1g-dev fonts-dejavu-core xvfb xauth xdotool xclip x11-utils imagemagick
sox fonts-kaushanscript fonts-dancingscript desktop-file-utils qemu-user
libx11-dev libxext-dev libxtst-dev libxcb1-dev python3
openbox python3-pil"

# The drop fuzzer: clang with its libFuzzer and sanitizer runtimes.
packages="$packages clang libclang-rt-14-dev"

missing=""
for package in $packages; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
    [ "$status" = "installed" ] || missing="$missing $package"
done
[ -z "$missing" ] && exit 0

echo "Installing:$missing"
if [ "$(id -u)" -eq 0 ]; then
    as_root=""
elif command -v sudo >/dev/null 2>&1; then
    as_root="sudo"
else
    echo "These Debian packages are missing and there is no sudo to install them:$missing" >&2
    exit 1
fi
apt_get="$as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q"
$apt_get update </dev/null
# shellcheck disable=SC2086
$apt_get install --no-install-recommends $missing </dev/null
