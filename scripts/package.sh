#!/usr/bin/env bash
# Builds the Debian package, build-package/velmora_<version>_<arch>.deb, and checks it as
# installed (tests/desktop/test_install.sh: its files, and the packaged program and demo
# start). Only the program and its installed files are built, not the tests.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_BENCH=OFF \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
cmake --build build-package -j"$(nproc)" --target velmora velmora_install_files
(cd build-package && cpack -G DEB)
bash tests/desktop/test_install.sh build-package
ls build-package/*.deb
