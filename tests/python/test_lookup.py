"""kelvarin.lookup, lookup_many and Table: answers, refusals and tables."""

import math
import pickle
import subprocess

import pandas as pd
import pytest

import kelvarin
from conftest import FIVE_LINES, INPUT_ERROR, INVALID_TEXTS, phone_dat, write_table

HIGH, MID_LOW, LOW = "当前搜索精度：高", "当前搜索精度：中低", "当前搜索精度：低"

# number, auto_adjust, level, locations, caption: over the five-line table.
FIVE_LINE_CASES = [
    ("01058800001", True, 10, ["北京师范大学"] * 2, HIGH),
    ("02022201234", True, 7, ["广州市经济技术开发区"], MID_LOW),
    ("05748713681", True, 11, ["宁波市吴家塘路88号,宁波甬兴食品实业有限公司"], HIGH),
    ("08303152069", True, None, [], LOW),
    ("010543216789", True, None, [], LOW),
    ("01058899999", False, 6, ["北京师范大学"] * 2, LOW),
    ("01058800000", False, 6, ["北京师范大学"] * 2, LOW),
    ("12345678901", True, None, [], LOW),
]


@pytest.mark.parametrize("number, auto_adjust, level, locations, caption", FIVE_LINE_CASES)
def test_five_line_table(five_line_table, number, auto_adjust, level, locations, caption):
    table = kelvarin.Table.load(five_line_table)
    expected = (number, True, level is not None, level, locations, caption)
    result = table.lookup(number, auto_adjust=auto_adjust)
    assert result == expected
    assert table.lookup_many([number], auto_adjust=auto_adjust) == [expected]
    # A text table's entries have their locations and no fields.
    assert result.entries == tuple((place,) + (None,) * 6 for place in locations)


@pytest.mark.parametrize("number, entries", [
    ("13800138000", [("北京市 中国移动", "北京市", "北京市", "中国移动", "010", None, "mobile")]),
    ("075512345678", [("广东省深圳市", "广东省", "深圳市", None, "0755", None, "fixed")]),
    ("01058800001", [("北京师范大学", "北京市", "北京市", None, "010", None, "fixed")] * 2),
    ("00000000000", []),
    ("12345", []),
])
def test_entries_of_the_builtin_table(number, entries):
    [result] = kelvarin.lookup_many([number])
    assert result.entries == tuple(entries)
    assert [entry.location for entry in result.entries] == result.locations
    assert all(type(entry) is kelvarin.Entry for entry in result.entries)


@pytest.mark.parametrize("auto_adjust", [True, False])
def test_builtin_agrees_with_the_command_line(lookup_program, auto_adjust):
    numbers = ["01058800001", "075512345678", "13800138000", "00000000000", "16200000000"]
    options = ["--caption"] + ([] if auto_adjust else ["--no-auto-adjust"])
    output = subprocess.run([lookup_program, *options, *numbers], capture_output=True,
                            text=True).stdout
    # Each number's block: an empty line, the heading, an empty line, the
    # locations or the not-found line, then the caption.
    blocks = output.split("\n\n您所查的号码是：")
    results = kelvarin.lookup_many(numbers, auto_adjust=auto_adjust)
    assert len(blocks) == len(results)
    for block, result in zip(blocks, results):
        lines = block.strip("\n").split("\n")
        assert lines[0].endswith(result.number)
        shown = result.locations or [f"没有找到{result.number}的记录。"]
        assert lines[2:] == shown + [result.caption]


def test_found_entries_of_the_builtin_table():
    assert kelvarin.lookup("075512345678").locations == ["广东省深圳市"]
    assert kelvarin.lookup("13800138000") == kelvarin.Table.builtin().lookup("13800138000")


@pytest.mark.parametrize("text", INVALID_TEXTS)
def test_invalid_number(text):
    with pytest.raises(ValueError) as refusal:
        kelvarin.lookup(text)
    assert str(refusal.value) == INPUT_ERROR
    assert kelvarin.lookup_many([text]) == [(text, False, False, None, [], None)]


def test_many_keeps_order_and_takes_any_iterable():
    numbers = ["13800138000", "12345", "01058800001", "00000000000", "01058800001"]
    results = kelvarin.lookup_many(number for number in numbers)
    assert [result.number for result in results] == numbers
    assert results[1].valid is False
    assert [results[i] for i in (0, 2, 3, 4)] == [
        kelvarin.lookup(numbers[i]) for i in (0, 2, 3, 4)]
    assert kelvarin.lookup_many([]) == []


@pytest.mark.parametrize("call, message", [
    (lambda: kelvarin.lookup(13800138000), "number must be str, not int"),
    (lambda: kelvarin.Table.builtin().lookup(None), "number must be str, not NoneType"),
    (lambda: kelvarin.lookup_many(["01058800001", 1058800001]),
     "numbers must be str; item 1 is int"),
    (lambda: kelvarin.lookup_many([b"01058800001"]), "numbers must be str; item 0 is bytes"),
    # Found while another thread searches the numbers before it.
    (lambda: kelvarin.lookup_many(["01058800001"] * 10000 + [5]),
     "numbers must be str; item 10000 is int"),
    (lambda: kelvarin.lookup_many("01058800001"),
     "numbers must be an iterable of str, not one str"),
    (lambda: kelvarin.lookup_many(b"01058800001"),
     "numbers must be an iterable of str, not one bytes"),
    (lambda: kelvarin.lookup_many(None), "numbers must be an iterable of str, not NoneType"),
])
def test_what_is_not_text_is_refused_in_one_line(call, message):
    with pytest.raises(TypeError) as refusal:
        call()
    assert str(refusal.value) == message


@pytest.mark.parametrize("missing", [None, math.nan, pd.NA])
def test_a_missing_value_is_refused_by_its_label(missing):
    numbers = pd.Series(["01058800001", missing], index=["a", "b"], dtype=object)
    with pytest.raises(TypeError, match=r"^numbers must be str; the item labelled 'b' is "
                                        r"\w+ \(a missing value: drop it first"):
        kelvarin.lookup_many(numbers)
    assert kelvarin.lookup_many(numbers.dropna()) == [kelvarin.lookup("01058800001")]


@pytest.mark.parametrize("text, number, level", [
    (" 13800138000 ", "13800138000", 7),
    ("\t01058800001\r", "01058800001", 10),
    ("  ", "", None),
    (" 0105880000 ", "0105880000", None),
])
def test_blanks_around_a_number_are_ignored_as_by_batch(text, number, level):
    [result] = kelvarin.lookup_many([text])
    assert (result.number, result.valid, result.level) == (number, level is not None, level)
    if level is not None:
        assert kelvarin.lookup(text) == result


@pytest.mark.parametrize("written, number, level", [
    ("+86 10 5880 0001", "01058800001", 10),
    ("tel:+86-755-1234-5678", "075512345678", 6),
    ("０１３８ ００１３ ８０００", "13800138000", 7),
    ("013800138000", "13800138000", 7),
    ("  01058800001 ", "01058800001", 10),
])
def test_lenient_reads_numbers_as_written(written, number, level):
    result = kelvarin.lookup(written, lenient=True)
    assert (result.number, result.level) == (number, level)
    assert result == kelvarin.lookup(number)
    assert kelvarin.lookup_many([written], lenient=True) == [result]


@pytest.mark.parametrize("text, message", [
    ("+1 650 253 0000", "'+1 650 253 0000': a number of another country (+1)"),
    ("", "'': empty"),
    (" \t", "' \\t': empty"),
])
def test_lenient_refusal_names_the_text(text, message):
    with pytest.raises(ValueError) as refusal:
        kelvarin.lookup(text, lenient=True)
    assert str(refusal.value) == message


def test_lenient_refuses_what_is_no_chinese_number():
    refused = kelvarin.lookup_many(["+852 2123 4567", "hello"], lenient=True)
    assert [(r.number, r.valid, r.level) for r in refused] == [
        ("+852 2123 4567", False, None), ("hello", False, None)]


def test_annotate_gives_the_number_looked_up_when_lenient():
    frame = kelvarin.annotate(["(0755) 1234-5678", "hello"], lenient=True)
    assert frame.number.tolist() == ["075512345678", "hello"]
    assert frame.valid.tolist() == [True, False]


def test_result_shows_and_pickles_its_fields():
    result = kelvarin.lookup("01058800001")
    assert repr(result) == (
        "kelvarin.Result(number='01058800001', valid=True, found=True, level=10, "
        "locations=['北京师范大学', '北京师范大学'], caption='当前搜索精度：高')")
    assert pickle.loads(pickle.dumps(result)) == result
    assert pickle.loads(pickle.dumps(result)).entries == result.entries
    assert len(result) == 6 and result.entries[1].city == "北京市"
    # With lenient reading the number is the one looked up, not the text given.
    assert "lenient" in kelvarin.Result.number.__doc__


@pytest.mark.parametrize("contents, message, missing", [
    (None, "cannot read table", True),
    ("", "holds no entries", False),
    ("01058800000,北京\n0202220\x01,广州\n", ":2:8: holds a control character", False),
])
def test_unreadable_table(tmp_path, contents, message, missing):
    path = tmp_path / "table.txt"
    if contents is not None:
        path.write_text(contents, encoding="utf-8")
    with pytest.raises(kelvarin.TableFileError, match=message) as refusal:
        kelvarin.Table.load(str(path))
    assert str(path) in str(refusal.value)
    assert isinstance(refusal.value, FileNotFoundError) == missing


def test_a_missing_table_is_a_file_not_found_error(tmp_path):
    path = tmp_path / "none.txt"
    with pytest.raises(FileNotFoundError) as refusal:
        kelvarin.Table.load(path)
    error = refusal.value
    assert (error.errno, error.filename) == (2, str(path))
    assert str(error).startswith(f"cannot read table {path}")
    # It pickles, as Dask sends a worker's exception back.
    again = pickle.loads(pickle.dumps(error))
    assert (type(again), str(again), again.filename) == (type(error), str(error), str(path))


def test_added_tables_read_as_one_file(tmp_path, five_line_table):
    more = ["01058800000,北京大学", "02022201234,广州塔", "075512345678,深圳"]
    added = kelvarin.Table.load(five_line_table).add(
        kelvarin.Table.load(write_table(tmp_path / "more.txt", more)))
    together = kelvarin.Table.load(write_table(tmp_path / "both.txt", FIVE_LINES + more))
    numbers = ["01058800001", "02022201234", "02022201235", "075512345678", "05748713681"]
    assert len(added) == len(together) == 8
    assert added.lookup_many(numbers) == together.lookup_many(numbers)
    # In list order, not in the order the tables were added.
    assert added.lookup("01058800001").locations == ["北京大学", "北京师范大学", "北京师范大学"]


def test_adding_to_the_builtin_table(tmp_path):
    extra = kelvarin.Table.load(write_table(tmp_path / "extra.txt", ["00000000000,测试局"]))
    builtin = kelvarin.Table.builtin()
    added = builtin.add(extra)
    assert len(added) == len(builtin) + 1
    assert added.lookup("00000000000").locations == ["测试局"]
    assert added.lookup("01058800001") == builtin.lookup("01058800001")


def test_a_phone_dat_file_loads_and_adds_like_a_text_table(tmp_path, five_line_table):
    path = tmp_path / "phone.dat"
    path.write_bytes(phone_dat([("北京", "北京", "100000", "010"), ("浙江", "绍兴", "312000", "0575")],
                               [(1300001, 0, 2), (1895750, 1, 3)]))
    table = kelvarin.Table.load(path)
    assert len(table) == 2
    assert table.lookup("18957501234").locations == ["浙江绍兴 中国电信"]
    added = kelvarin.Table.load(five_line_table).add(table)
    assert added.lookup("13000011234").locations == ["北京 中国联通"]
    assert added.lookup("01058800001").locations == ["北京师范大学", "北京师范大学"]


def test_tables_pickle(tmp_path, five_line_table):
    dat = tmp_path / "phone.dat"
    dat.write_bytes(phone_dat([("北京", "北京", "100000", "010")], [(1300001, 0, 2)]))
    tables = {"builtin": kelvarin.Table.builtin(), "five lines": kelvarin.Table.load(five_line_table),
              "phone.dat": kelvarin.Table.load(dat)}
    tables["added"] = tables["builtin"].add(tables["phone.dat"])
    numbers = ["01058800001", "13000011234", "13800138000", "02022201234", "12345"]
    for name, table in tables.items():
        again = pickle.loads(pickle.dumps(table))
        assert len(again) == len(table), name
        assert again.lookup_many(numbers) == table.lookup_many(numbers), name
        # The fields go with the lines.
        assert ([r.entries for r in again.lookup_many(numbers)] ==
                [r.entries for r in table.lookup_many(numbers)]), name
    assert tables["added"].lookup("13800138000").entries[0].carrier == "中国移动"
    # The built-in table goes by name, not by its lines.
    assert len(pickle.dumps(tables["builtin"])) < 200
