# Shared by scripts/test-python and scripts/brindle: finding an interpreter and keeping a
# virtual environment with the brindle package installed in it. Sourced, not run.

# Prints the path of a working Python interpreter of version $1 (such as 3.12), or fails.
find_python() {
    local version=$1 candidate
    local -a candidates=("python$version")
    # Interpreters installed beside the system one (newest patch release first).
    while IFS= read -r candidate; do candidates+=("$candidate"); done < <(
        ls -d /root/.pyenv/versions/"$version".*/bin/python3 "$HOME"/.pyenv/versions/"$version".*/bin/python3 \
            /usr/local/bin/python"$version" /usr/bin/python"$version" 2>/dev/null | sort -rV)
    for candidate in "${candidates[@]}"; do
        if command -v "$candidate" >/dev/null 2>&1 &&
            [ "$("$candidate" -c 'import sys; print("%d.%d" % sys.version_info[:2])' 2>/dev/null)" = "$version" ]; then
            command -v "$candidate"
            return 0
        fi
    done
    return 1
}

# Makes sure $2 is a virtual environment made from interpreter $1, creating it when missing
# or broken.
ensure_venv() {
    local python=$1 venv=$2
    if [ -x "$venv/bin/python" ] && "$venv/bin/python" -c 'import sys' >/dev/null 2>&1; then
        return 0
    fi
    rm -rf "$venv"
    if ! "$python" -m venv "$venv"; then
        echo "could not create a virtual environment with $python (on Debian: apt-get install python3-venv or python3.X-venv)" >&2
        return 1
    fi
}

# Installs the package from the source tree $2 (with the test extras when $3 is "test")
# into the virtual environment $1; the extension is built by scikit-build-core.
install_package() {
    local venv=$1 root=$2 extras=${3:-}
    local target=$root
    [ -n "$extras" ] && target="$root[$extras]"
    "$venv/bin/python" -m pip install --quiet --disable-pip-version-check "$target"
}
