# Shared by the scripts in this folder; sourced, not run.

set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs those of packages.txt that are missing.
install_packages() {
  local missing sudo=
  missing=$(comm -23 <(grep '^[a-z0-9]' "$root/scripts/packages.txt" | sort) \
    <(dpkg-query -W -f '${db:Status-Status} ${Package}\n' | sed -n 's/^installed //p' | sort))
  [[ -n $missing ]] || return 0
  [[ $EUID == 0 ]] || sudo=sudo
  echo "Installing:" $missing >&2
  $sudo apt-get update -qq >&2
  $sudo env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends $missing >&2
}

# build <preset> [target...]
build() {
  local preset=$1
  shift
  install_packages
  [[ -f $root/build/$preset/build.ninja ]] || cmake -S "$root" --preset "$preset" >&2
  cmake --build "$root/build/$preset" -j "${QV_JOBS:-$(nproc)}" --target "${@:-all}" >&2
}
