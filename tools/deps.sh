# Sourced by the quick-start scripts: installs the Debian packages the build needs.
DARVO_PACKAGES=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev gifsicle libuemf-dev
  libfreetype-dev libpng-dev libjpeg-dev libgif-dev libtiff-dev zlib1g-dev
  fonts-dejavu-core fonts-wqy-microhei fonts-urw-base35 fonts-freefont-otf locales clang-format)
# The fuzz targets (tools/fuzz.sh): clang and its libFuzzer runtime.
DARVO_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# ensure_packages [package...]: the given packages, or the build's list when none are given.
ensure_packages() {
  local wanted=("$@")
  [ ${#wanted[@]} -gt 0 ] || wanted=("${DARVO_PACKAGES[@]}")
  local missing=()
  local p
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
}
