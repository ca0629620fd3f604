#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into tests/fuzz/corpus/<target>/.

Run from anywhere; the shipped data files are taken from a build's KALDO
folder (the first argument, default build-test/KALDO) where a seed needs one.
The seeds are small files of each format, whole and slightly damaged, so
that a short replay already walks every reader's main paths.
"""
import os
import shutil
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
KALDO = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-test", "KALDO")


def corpus(target):
    # Inputs kept there after a finding stay; the seeds below are rewritten.
    path = os.path.join(HERE, "corpus", target)
    os.makedirs(path, exist_ok=True)
    return path


def put(folder, name, data):
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def name8(text):
    return text.encode("latin-1")[:8].ljust(8, b"\0")


def wad(lumps, kind=b"PWAD"):
    """lumps: (name, bytes) pairs; the directory after the data."""
    data = b""
    directory = b""
    for name, body in lumps:
        directory += struct.pack("<ii", 12 + len(data), len(body)) + name8(name)
        data += body
    return kind + struct.pack("<ii", len(lumps), 12 + len(data)) + data + directory


def room(marker, specials=(0, 0, 0, 0), sharers=0, unused_vertex=False):
    things = struct.pack("<5h", 32, 32, 90, 1, 7) + struct.pack("<5h", 64, 40, 0, 2001, 7)
    corners = [(0, 0), (0, 128), (128, 128), (128, 0)]
    if unused_vertex:
        corners.append((500, 500))
    vertices = b"".join(struct.pack("<hh", x, y) for x, y in corners)
    lines = b""
    sides = b""
    for i in range(4):
        lines += struct.pack("<7h", i, (i + 1) % 4, 1, specials[i], i, i, -1)
        sides += struct.pack("<hh", 0, 0) + name8("-") + name8("-") + name8("startan3") + \
            struct.pack("<h", 0)
    for _ in range(sharers):
        lines += struct.pack("<7h", 0, 2, 4, 0, 0, 0, 1)
    sectors = struct.pack("<hh", 0, 128) + name8("FLOOR4_8") + name8("CEIL3_5") + \
        struct.pack("<hhh", 160, 0, 0)
    return [(marker, b""), ("THINGS", things), ("LINEDEFS", lines), ("SIDEDEFS", sides),
            ("VERTEXES", vertices), ("SECTORS", sectors)]


def wad_reader():
    folder = corpus("wad_reader_fuzz")
    fixtures = os.path.join(ROOT, "tests", "fixtures", "wad")
    for name in sorted(os.listdir(fixtures)):
        shutil.copy(os.path.join(fixtures, name), os.path.join(folder, name))
    put(folder, "room_e1m1.wad", wad(room("E1M1")))
    put(folder, "room_map01.wad", wad(room("MAP01")))
    put(folder, "two_levels.wad", wad(room("E1M1") + room("E1M3") + room("MAP02")))
    put(folder, "unknown_specials.wad", wad(room("E1M1", (85, 13331, -5, 260))))
    put(folder, "shared_300.wad", wad(room("MAP01", sharers=300)))
    put(folder, "unused_vertex.wad", wad(room("E1M1", unused_vertex=True)))
    put(folder, "texture1_first.wad", wad([("TEXTURE1", b"\0" * 4)] + room("E1M1")))


def settings():
    folder = corpus("settings_fuzz")
    ini = ("Game=2;\r\nVersion=<1.666;\r\nDOOM Path=C:\\DOOM;\r\nDOOM ][ Path=C:\\DOOM2;\r\n"
           "KALDO Path=C:\\KALDO;\r\nWAD Path=C:\\DOOM\\WADS;\r\nWAD2 Path=C:\\DOOM2\\WADS;\r\n"
           "Last File=C:\\DOOM2\\WADS\\MYMAP.WAD;\r\nThing Views=1,2,3,4;\r\n")
    put(folder, "ini", "\x00" + ini)
    put(folder, "ini_odd", "\x00Game=1\nThing Views=9,x,2;\nLast File=untitled.wad;\n" + "A" * 300)
    cfg = os.path.join(KALDO, "KALDO.CFG")
    if os.path.exists(cfg):
        put(folder, "cfg", b"\x01" + open(cfg, "rb").read())
    put(folder, "cfg_odd", "\x01[Grid]\r\nGRIDSIZE=48;\r\nSNAPSIZE=256;\r\nZOOMRATIO=0;\r\n"
        "POLYGONCORNERS=2;\r\nRUNSKILL=9;\r\n")
    put(folder, "prf", b"\x02" + bytes([1, 0, 1, 0, 1, 1, 0, 1, 7, 200]))
    put(folder, "prf_short", b"\x02\x01\x01")
    put(folder, "runtemp", "\x03Present=11;\r\nPresent=32;\r\nPresent=7;\r\nMonsters=OFF;\r\n")
    inf = ("AddFile=C:\\WADS\\EXTRA1.WAD EXTRA2.WAD;\r\nAddFile=D:\\X\\..\\EXTRA3.WAD;\r\n"
           "Map=E2M4;\r\nX=-1200;\r\nY=340;\r\nZoom=-3;\r\nGrid=ON;\r\nSnap=OFF;\r\n"
           "GridSize=32;\r\nSnapSize=16;\r\nPlace=3,10,-20,64,8,2;\r\nPlace=9,1,2,7,9,99;\r\n")
    put(folder, "inf", "\x04" + inf)
    put(folder, "inf_long", "\x04AddFile=" + " ".join("EXTRA%d.WAD" % i for i in range(40)) + ";\r\n")


def tables():
    folder = corpus("tables_fuzz")
    things = ("[Players]\r\n   1  16     1234   567 Player 1 start\r\n"
              "3004  20        0     0 -Former Human\r\n[Monsters]\r\n")
    put(folder, "things", "\x00" + things)
    texts = ("[Walls]\r\n[STONE   ]\r\nSTARTAN3 128 128 2 4000\r\n        \r\n"
             "BIGDOOR2 128 128 1 5000\r\n=\r\n[Doors]\r\n")
    put(folder, "texts", "\x01" + texts)
    put(folder, "flats", "\x02FLOOR4_8 1200\r\nCEIL3_5  5296\r\n\r\n")
    put(folder, "patches", "\x03" + "1000 4000\r\n5000 70000\r\n-1 2\r\n")
    for index, name in ((4, "ltypes.dat"), (5, "stypes.dat")):
        path = os.path.join(KALDO, name)
        if os.path.exists(path):
            put(folder, name, bytes([index]) + open(path, "rb").read())
    put(folder, "things2", "\x80[A]\r\n   1  16 1 1 x\r\n")
    for index, name in enumerate(("palette.dat", "bigfont.dat", "tools.dat", "icons.dat",
                                  "kdpic.dat", "cursors.dat")):
        path = os.path.join(KALDO, name)
        if os.path.exists(path):
            put(folder, name, bytes([6 + index]) + open(path, "rb").read())


def help_file():
    folder = corpus("help_file_fuzz")
    for name in ("help.dat", "errors.dat"):
        path = os.path.join(KALDO, name)
        if os.path.exists(path):
            shutil.copy(path, os.path.join(folder, name))
    put(folder, "small.dat", "before\r\n{main|Main Topics}\r\nWelcome <second|Second> <FILE:other.dat,x|O>\r\n"
        "_bold_ ^hi^\r\n{anchor|An anchor}\r\n#\r\n{second|Second}\r\n<main|Back>\r\n<nowhere|N>\r\n")


def picture(width, height, colour):
    header = struct.pack("<hhhh", width, height, width // 2, height)
    columns = b""
    offsets = []
    start = 8 + 4 * width
    for _ in range(width):
        offsets.append(start + len(columns))
        columns += bytes([0, height, 0]) + bytes([colour]) * height + bytes([0, 255])
    return header + b"".join(struct.pack("<i", o) for o in offsets) + columns


def main_wad(flat_size=4096):
    patch = picture(8, 8, 5)
    texture1 = struct.pack("<ii", 2, 12)  # two textures, offsets to follow
    entries = []
    for name, patch_number in (("WALL1", 0), ("WALL2", 1)):
        entries.append(name8(name) + struct.pack("<ihhih", 0, 16, 8, 0, 1) +
                       struct.pack("<hhhhh", 0, 0, patch_number, 1, 0))
    texture1 = struct.pack("<i", 2) + struct.pack("<ii", 12, 12 + len(entries[0])) + b"".join(entries)
    texture2 = struct.pack("<i", 0)
    pnames = struct.pack("<i", 2) + name8("PATCH1") + name8("PATCH2")
    return wad([("PLAYPAL", bytes(768)), ("TEXTURE1", texture1), ("TEXTURE2", texture2),
                ("PNAMES", pnames), ("S_START", b""), ("PLAYA1", picture(4, 6, 9)),
                ("TROOA1", picture(5, 5, 3)), ("S_END", b""), ("P_START", b""),
                ("P1_START", b""), ("PATCH1", patch), ("PATCH2", patch), ("P2_END", b""),
                ("P_END", b""), ("F_START", b""), ("F1_START", b""),
                ("FLOOR1", bytes(range(256)) * 16), ("FLOOR2", bytes(flat_size)),
                ("F2_END", b""), ("F_END", b"")], b"IWAD")


def compiler():
    folder = corpus("compiler_fuzz")
    put(folder, "main.wad", main_wad())
    put(folder, "short_flat.wad", main_wad(100))
    put(folder, "no_markers.wad", wad([("PLAYPAL", bytes(768))], b"IWAD"))


def previews():
    folder = corpus("previews_fuzz")
    pic = picture(6, 4, 7)
    body_at = 32
    params = struct.pack("<iiHhhhiiHiH", body_at, body_at, len(pic), 16, 16, 2, body_at + len(pic),
                         body_at, len(pic), body_at, len(pic))
    params = params.ljust(32, b"\0")
    patch_list = struct.pack("<5h", 0, 0, 0, 1, 0) + struct.pack("<5h", 4, 2, 1, 1, 0)
    put(folder, "pictures", params + pic + patch_list)
    put(folder, "flat_at_end", struct.pack("<i", 40).ljust(32, b"\0") + bytes(100))
    put(folder, "cut_picture", params + pic[: len(pic) // 2])


wad_reader()
settings()
tables()
help_file()
compiler()
previews()
