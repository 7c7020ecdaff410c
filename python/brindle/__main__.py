"""``python -m brindle``: the ``brindle`` command (see brindle.cli)."""

import sys

from brindle.cli import main

if __name__ == "__main__":
    sys.exit(main())
