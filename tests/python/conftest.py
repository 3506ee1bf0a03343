"""Fixtures shared by the Python module's tests; CTest sets the environment."""

import os
import pathlib
import random

import pytest

FIVE_LINES = [
    "01058800000,北京师范大学",
    "0202220****,广州市经济技术开发区",
    "057487136814,宁波市吴家塘路88号,宁波甬兴食品实业有限公司",
    "0830-3152069,四川省泸州市",
    "01058800000,北京师范大学",
]

INPUT_ERROR = "请正确输入您要查找号码，区号加电话号码（如：010543216789）"


def write_table(path, lines):
    path.write_text("".join(line + "\n" for line in lines), encoding="utf-8")
    return path


@pytest.fixture
def five_line_table(tmp_path):
    return write_table(tmp_path / "five.txt", FIVE_LINES)


@pytest.fixture(scope="session")
def lookup_program():
    return os.environ["KELVARIN_LOOKUP"]


@pytest.fixture(scope="session")
def shipped_keys():
    """The keys of the shipped table's source lines."""
    text = pathlib.Path(os.environ["KELVARIN_TABLE_SOURCE"]).read_text(encoding="utf-8")
    return [line.split(",", 1)[0] for line in text.splitlines() if line]


# Refused by the search: wrong length, a character other than 0 to 9 (a
# full-width digit among them), a lone surrogate that has no UTF-8 form.
INVALID_TEXTS = ["", "0105880000", "0105880000a", "010 5880000", "+8613800138000",
                 "0105880000１", "01058800001234", "010-58800001", "0105880000\ud800"]


def generated_numbers(keys, count, seed):
    """Numbers grown from the digits the keys begin with (they hit high),
    random digits (misses and low hits) and texts that are no number, none
    of them blank (a --batch input skips blank lines)."""
    rng = random.Random(seed)

    def digits(length):
        return "".join(rng.choice("0123456789") for _ in range(length))

    def leading_digits(key):
        return key[:next((i for i, c in enumerate(key) if not c.isdigit()), len(key))]

    numbers = []
    for _ in range(count):
        kind, length = rng.random(), rng.choice((11, 12))
        if kind < 0.5:
            numbers.append((leading_digits(rng.choice(keys)) + digits(length))[:length])
        elif kind < 0.85:
            numbers.append(rng.choice("01") + digits(length - 1))
        else:
            numbers.append(rng.choice([digits(rng.randint(1, 10)), digits(13), "0105880000a",
                                       "010 58800001", "+86" + digits(11), "０１０５８８００００１"]))
    return numbers
