"""Writes phone.dat files (the community layout kelvarin-lookup --table reads)
for the benchmarks: a version, the index offset, NUL-ended records
"province|city|postcode|area code", then 9-byte entries."""
import struct

PROVINCES = ["北京", "上海", "天津", "重庆", "浙江", "江苏", "广东", "四川", "湖北", "山东",
             "河南", "河北", "湖南", "安徽", "福建", "江西", "辽宁", "吉林", "黑龙江", "陕西",
             "山西", "云南", "贵州", "广西", "甘肃", "青海", "宁夏", "新疆", "西藏", "内蒙古",
             "海南"]
MUNICIPALITIES = {"北京", "上海", "天津", "重庆"}


def records(count):
    """`count` records; a municipality's city repeats its province."""
    rows = []
    for i in range(count):
        province = PROVINCES[i % len(PROVINCES)]
        city = province if province in MUNICIPALITIES else f"{province[:1]}城{i}"
        rows.append(f"{province}|{city}|{100000 + i}|0{10 + i % 900}")
    return rows


def phone_dat(entries, record_count=3400, version=b"2502"):
    """The bytes of a phone.dat of `entries` entries in increasing segment
    order over `record_count` records, runs of entries sharing a record, card
    types 1 to 8 in turn."""
    blob = bytearray()
    starts = []
    for row in records(record_count):
        starts.append(8 + len(blob))
        blob += row.encode("utf-8") + b"\0"
    index_start = 8 + len(blob)
    index = bytearray()
    for i in range(entries):
        index += struct.pack("<IIB", 1300000 + i, starts[(i // 100) % record_count], 1 + i % 8)
    return version + struct.pack("<I", index_start) + bytes(blob) + bytes(index)


def write_phone_dat(path, entries):
    with open(path, "wb") as out:
        out.write(phone_dat(entries))
