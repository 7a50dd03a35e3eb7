# Shared by tools/run and tools/test. Sourced, not run.

# Debian packages the build, the tests and the station need.
QUORVEL_PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev
  fonts-wqy-microhei fonts-dejavu-core fonts-liberation2
  xvfb xauth xdotool dbus-daemon
  dpkg-dev file desktop-file-utils
  libgrpc++-dev protobuf-compiler-grpc libprotobuf-dev protobuf-compiler libssl-dev
  libavahi-client-dev avahi-daemon avahi-utils python3-venv
)

quorvel_root() { cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd; }

# Installs whatever of QUORVEL_PACKAGES is missing (apt-get update first).
quorvel_install_packages() {
  local missing=() p
  for p in "${QUORVEL_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  (( ${#missing[@]} == 0 )) && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The reference SiLA 2 client for the remote-control tests, in build/venv.
quorvel_make_venv() {
  build/venv/bin/python -c "import sila2, cryptography" 2>/dev/null && return 0
  python3 -m venv build/venv
  build/venv/bin/pip install -q "sila2==0.14.0" cryptography
}

# Configures the main build in build/: warnings are errors.
quorvel_configure_main() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_WERROR=ON \
    -DQUORVEL_GUI=ON -DQUORVEL_BENCH=ON -DQUORVEL_FUZZ=OFF -DQUORVEL_SANITIZE= >/dev/null
}

# The main build: every program, test and benchmark.
quorvel_build_main() {
  quorvel_configure_main
  cmake --build build -j "$(nproc)"
}

# Only the named targets of the main build (and what they need).
quorvel_build_targets() {
  quorvel_configure_main
  cmake --build build -j "$(nproc)" --target "$@"
}
