"""Fixtures shared by the Python module's tests; CTest sets the environment."""

import os
import pathlib
import random
import struct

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


def phone_dat(records, entries):
    """A phone.dat of `records` (province, city, postcode, area code) and
    `entries` (segment, record number, card type)."""
    body = b"".join("|".join(record).encode("utf-8") + b"\0" for record in records)
    starts = [8]
    for record in records[:-1]:
        starts.append(starts[-1] + len("|".join(record).encode("utf-8")) + 1)
    index = b"".join(struct.pack("<IIB", segment, starts[record], card)
                     for segment, record, card in entries)
    return b"2302" + struct.pack("<I", 8 + len(body)) + body + index


def generated_numbers(keys, count, seed):
    """Numbers grown from the digits the keys begin with (they hit high),
    random digits (misses and low hits) and texts that are no number, none
    of them blank (a --batch input skips blank lines); one in twenty has
    blanks around it, as a file's line or a CSV cell may."""
    rng = random.Random(seed)

    def digits(length):
        return "".join(rng.choice("0123456789") for _ in range(length))

    def leading_digits(key):
        return key[:next((i for i, c in enumerate(key) if not c.isdigit()), len(key))]

    def number():
        kind, length = rng.random(), rng.choice((11, 12))
        if kind < 0.5:
            return (leading_digits(rng.choice(keys)) + digits(length))[:length]
        if kind < 0.85:
            return rng.choice("01") + digits(length - 1)
        return rng.choice([digits(rng.randint(1, 10)), digits(13), "0105880000a",
                           "010 58800001", "+86" + digits(11), "０１０５８８００００１"])

    blanks = [" {} ", "\t{}", "{}\r", "  {} \t"]
    return [rng.choice(blanks).format(text) if rng.random() < 0.05 else text
            for text in (number() for _ in range(count))]
