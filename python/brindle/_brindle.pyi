from brindle.models import HgvsVariant

__all__: list[str]

def parse_hgvs(input: str) -> HgvsVariant: ...  # noqa: A002 - the parameter's name
