# Written by the build (see CMakeLists.txt); the version of the package.
__version__: str
