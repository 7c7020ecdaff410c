"""brindle: a fast, exact HGVS variant-description parser.

``parse_hgvs(text)`` returns a ``brindle.models.HgvsVariant`` or raises ``BrindleError``.
"""

from brindle._brindle import parse_hgvs
from brindle.errors import BrindleError

__version__ = "0.7.0"

__all__ = ["parse_hgvs", "BrindleError", "__version__"]
