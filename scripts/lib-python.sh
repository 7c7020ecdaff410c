# Shared by scripts/test-python and scripts/brindle: finding an interpreter and keeping a
# virtual environment with the brindle package installed in it, rebuilt only when the sources
# changed. Sourced, not run.

# Prints "VERSION PATH" for every Python 3 interpreter found, newest first, without running
# any of them: python3.N on the PATH (pyenv's shims excepted: they are slow and only point at
# the versions listed next) and the interpreters kept by pyenv.
python_candidates() {
    local dir path name
    {
        local IFS=:
        for dir in $PATH; do
            case $dir in */shims) continue ;; esac
            for path in "$dir"/python3.[0-9]*; do
                name=${path##*/python}
                [[ $name =~ ^3\.[0-9]+$ && -x $path ]] && echo "$name $path"
            done
        done
        for path in "${PYENV_ROOT:-$HOME/.pyenv}"/versions/3.*/bin/python3; do
            name=${path%/bin/python3}
            name=${name##*/}
            [[ $name =~ ^3\.[0-9]+\.[0-9]+$ && -x $path ]] && echo "$name $path"
        done
    } | sort -rV
}

# The major.minor version that the interpreter $1 reports, or nothing when it does not run.
python_version_of() {
    "$1" -c 'import sys; print("%d.%d" % sys.version_info[:2])' 2>/dev/null
}

# Prints the path of a working interpreter of version $1 (such as 3.12), or fails.
find_python() {
    local want=$1 version path
    while read -r version path; do
        [[ $version == "$want" || $version == "$want".* ]] || continue
        [ "$(python_version_of "$path")" = "$want" ] && { echo "$path"; return 0; }
    done < <(python_candidates)
    return 1
}

# Prints the path of the newest working interpreter of Python 3.12 or later, or fails.
find_newest_python() {
    local version path minor
    while read -r version path; do
        minor=${version#3.}
        minor=${minor%%.*}
        [ "$minor" -ge 12 ] || continue
        python_version_of "$path" >/dev/null && { echo "$path"; return 0; }
    done < <(python_candidates)
    return 1
}

# Makes sure $2 is a virtual environment made from interpreter $1, creating it when missing
# or broken (a venv whose interpreter was removed).
ensure_venv() {
    local python=$1 venv=$2
    if [ -x "$venv/bin/python" ] && "$venv/bin/python" -c '' 2>/dev/null; then
        return 0
    fi
    rm -rf "$venv"
    echo "-- creating the virtual environment $venv from $python" >&2
    if ! "$python" -m venv "$venv"; then
        echo "could not create a virtual environment with $python (on Debian: apt-get install python3-venv)" >&2
        return 1
    fi
}

# Installs the packages $3... into the virtual environment $2 unless the list is the one
# recorded there under the name $1 (pip is slow to start even when there is nothing to do).
ensure_requirements() {
    local name=$1 venv=$2
    shift 2
    local record=$venv/.brindle-$name wanted="$*"
    [ -f "$record" ] && [ "$(cat "$record")" = "$wanted" ] && return 0
    echo "-- installing $name into $venv: $* (from PyPI)" >&2
    "$venv/bin/python" -m pip install --quiet --disable-pip-version-check "$@" && echo "$wanted" >"$record"
}

# Installs the requirements of the `spark` extra of the tree $2 (pyproject.toml) into the
# virtual environment $1 when a Java runtime is found to run Spark on; without one the Spark
# tests are skipped, so the large download is not made. PySpark comes as a 450 MB source
# archive whose wheel takes minutes to build: it is built once into build/wheels and every
# venv installs it from there.
ensure_spark() {
    local venv=$1 root=$2
    if ! command -v java >/dev/null && [ -z "${JAVA_HOME:-}" ]; then
        echo "-- no Java runtime: PySpark is not installed and the Spark tests are skipped" >&2
        return 0
    fi
    local requirements requirement wheels=$root/build/wheels
    requirements=$("$venv/bin/python" -c \
        'import sys, tomllib; print(*tomllib.load(open(sys.argv[1], "rb"))["project"]["optional-dependencies"]["spark"])' \
        "$root/pyproject.toml") || return 1
    if ! compgen -G "$wheels/pyspark-*.whl" >/dev/null; then
        for requirement in $requirements; do
            [[ $requirement == pyspark* ]] || continue
            echo "-- building a wheel of $requirement into $wheels (downloads 450 MB)" >&2
            "$venv/bin/python" -m pip wheel --quiet --disable-pip-version-check --no-deps -w "$wheels" "$requirement" ||
                return 1
        done
    fi
    # shellcheck disable=SC2086 # one word per requirement
    ensure_requirements spark "$venv" --find-links "$wheels" $requirements
}

# True when the package in venv $1 is older than a source file of the tree $2.
package_is_stale() {
    local venv=$1 root=$2
    local stamp=$venv/.brindle-installed
    [ -f "$stamp" ] || return 0
    [ -n "$(find "$root/pyproject.toml" "$root/CMakeLists.txt" "$root/cmake" "$root/include" "$root/src" \
        "$root/python" -newer "$stamp" -type f ! -name '*.so' ! -name '*.pyc' ! -name '_version.py' \
        -print -quit 2>/dev/null)" ]
}

# Builds the package from the source tree $2 and installs it into the virtual environment $1
# when a source changed since the last install there. The build tools are installed into the
# venv once and the CMake build directory (build/python-<venv name>) is kept, so a rebuild
# compiles only what changed; CMake's progress is shown as it goes.
install_package() {
    local venv=$1 root=$2
    package_is_stale "$venv" "$root" || return 0
    ensure_requirements build-tools "$venv" "scikit-build-core>=0.10" || return 1
    local extra
    # CMake and Ninja from PyPI only when the machine lacks suitable ones.
    extra=$(cd "$root" && "$venv/bin/python" -c \
        'from scikit_build_core.build import get_requires_for_build_wheel as r; print(*r())') || return 1
    if [ -n "$extra" ]; then
        # shellcheck disable=SC2086 # one word per requirement
        ensure_requirements cmake-tools "$venv" $extra || return 1
    fi

    local name=${venv##*/}
    local build_dir=build/python-${name#.}
    local log=$root/$build_dir.log
    mkdir -p "$root/build"
    if [ -d "$root/$build_dir" ]; then
        echo "-- rebuilding brindle for $venv (only what changed; $build_dir)" >&2
    else
        echo "-- building brindle for $venv ($build_dir; the first build takes a few minutes)" >&2
    fi
    # pip -v passes on the build's own output; only its step and progress lines are shown,
    # the whole of it is kept in the log.
    (cd "$root" && "$venv/bin/python" -m pip install -v --no-deps --no-build-isolation \
        --disable-pip-version-check --config-settings=build-dir="$build_dir" . 2>&1) |
        tee "$log" | { grep --line-buffered -E '^ *(\*\*\*|\[[0-9]+/[0-9]+\])' >&2 || true; }
    if [ "${PIPESTATUS[0]}" != 0 ]; then
        tail -n 40 "$log" >&2
        echo "building brindle failed; the whole output is in $log" >&2
        return 1
    fi
    touch "$venv/.brindle-installed"
}
