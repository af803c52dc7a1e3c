# Sourced by play.sh and test.sh: installs the Debian packages the build needs.
DEBIAN_PACKAGES=(
  g++ cmake ninja-build pkg-config ccache
  libjsoncpp-dev libssl-dev libpng-dev libpixman-1-dev libfreetype-dev fonts-dejavu-core
  fonts-noto-cjk python3-fonttools
  libcurl4-openssl-dev libsdl2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  default-jdk-headless
)

ensure_packages() {
  local missing=()
  local package
  for package in "${DEBIAN_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
      || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
  else
    echo "Missing packages. Run:"
    echo "  sudo apt-get install -y ${missing[*]}"
    return 1
  fi
}

# configure_and_build DIR [cmake options...]: configures and builds everything.
configure_and_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null && cmake --build "$dir" --parallel
}

# configure_and_build_targets DIR "TARGET..." [cmake options...]: configures, then builds only
# those targets (and what they need) of the ones the configuration has.
configure_and_build_targets() {
  local dir=$1 wanted=$2 target present=()
  shift 2
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null || return 1
  local known
  known=$(cmake --build "$dir" --target help) || return 1
  for target in $wanted; do
    grep -q "^$target:" <<<"$known" && present+=(--target "$target")
  done
  cmake --build "$dir" --parallel "${present[@]}"
}
