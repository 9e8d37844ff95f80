"""The module's API on the samples, against zumenscope-cli of the same build."""
import os
import threading
import time

import numpy as np
import pytest

import zumenscope
from conftest import SAMPLE_NAMES, cli, cli_info, sample

DRAWING = "jww600-points-texts.jww"
BIG = "jww700-sjis-blocks.jww"


def test_info_equals_info_json_and_arrays_match_counts(sample_path):
    dwg = zumenscope.open(sample_path)
    info = dwg.info()
    assert info == cli_info(sample_path)
    assert dwg.counts == info["counts"] and dwg.version == info["version"] and dwg.memo == info["memo"]
    own = {"line": dwg.lines, "arc": dwg.arcs, "point": dwg.points, "text": dwg.texts.array,
           "dimension": dwg.dimensions.array, "solid": dwg.solids, "block": dwg.inserts}
    for kind, rows in own.items():
        assert np.count_nonzero(rows["block"] == -1) == info["counts"][kind], kind
    members = sum(d["counts"]["line"] for d in info["block_definitions"])
    assert np.count_nonzero(dwg.lines["block"] >= 0) == members
    assert len(dwg.texts.strings) == len(dwg.texts.array)


# The window's entity tables: grid number, the array, and its columns by header.
TABLES = [
    (5, lambda d: d.lines, {"始点Ｘ座標": "x1", "始点Ｙ座標": "y1", "終点Ｘ座標": "x2", "終点Ｙ座標": "y2",
                            "線色番号": "pen", "レイヤ番号": "layer", "レイヤグループ番号": "group"}),
    (7, lambda d: d.points, {"Ｘ座標": "x", "Ｙ座標": "y", "点コード": "code", "倍率": "scale"}),
    (8, lambda d: d.texts.array, {"始点Ｘ座標": "x1", "終点Ｙ座標": "y2", "文字サイズ横": "size_x", "角度": "angle"}),
    (11, lambda d: d.inserts, {"基準点Ｘ座標": "x", "Ｙ方向の倍率": "scale_y", "通し番号": "number"}),
]


def table_row(dwg, grid, row):
    """{column header: cell} of a row of the window's table grid."""
    cells = {}
    for column in range(40):
        header, value = dwg._d._table_cell(grid, row, column)
        if header:
            cells[header] = value
    return cells


@pytest.mark.parametrize("name", [DRAWING, BIG, "jws700-blocks.jws"])
def test_array_values_equal_table_cells(name):
    dwg = zumenscope.open(sample(name))
    checked = 0
    for grid, rows_of, columns in TABLES:
        rows = rows_of(dwg)
        own = int(np.count_nonzero(rows["block"] == -1))
        for row in {0, own - 1} if own else ():
            cells = table_row(dwg, grid, row)
            for header, field in columns.items():
                assert float(cells[header]) == pytest.approx(float(rows[row][field]), rel=1e-12, abs=1e-12), \
                    (grid, row, header)
                checked += 1
    texts = dwg.texts
    for row in range(min(3, dwg.counts["text"])):
        cells = table_row(dwg, 8, row)
        assert (texts.strings[row], texts.fonts[row]) == (cells["文字列"], cells["フォント名"])
    assert checked > 0


DXF_OPTIONS = [
    ([], {}),
    (["--release", "r12", "--join-lines", "--dimensions"], {"release": "r12", "join_lines": True, "dimensions": True}),
    (["--release", "2000", "--space", "2", "--points", "3", "--layer-names", "2"],
     {"release": "2000", "space": 2, "points": 3, "layer_names": 2}),
]


@pytest.mark.parametrize("args,kwargs", DXF_OPTIONS, ids=["default", "r12-joined", "2000-layouts"])
def test_to_dxf_bytes_equal_cli(tmp_path, sample_path, args, kwargs):
    out = tmp_path / "cli.dxf"
    _, _, err = cli("dxf", sample_path, "-o", str(out), *args)
    warnings = []
    data = zumenscope.open(sample_path).to_dxf(warnings=warnings, **kwargs)
    assert data == out.read_bytes()
    assert [f"warning: {w}" for w in warnings] == [line.split(": ", 2)[2] for line in err.splitlines() if
                                                  ": warning: " in line]


def test_to_dxf_file_is_read_by_ezdxf(tmp_path):
    ezdxf = pytest.importorskip("ezdxf")
    out = tmp_path / "a.dxf"
    assert zumenscope.open(sample(DRAWING)).to_dxf(out) == [] or out.exists()
    doc = ezdxf.readfile(out)
    assert len(doc.modelspace()) > 0


@pytest.mark.parametrize("fmt,args,kwargs", [
    ("png", ["--dpi", "40"], {"dpi": 40}),
    ("svg", [], {}),
    ("png", ["--background", "black", "--page", "content", "--width", "300"],
     {"background": "black", "page": "content", "width": 300}),
])
def test_render_bytes_equal_cli(tmp_path, fmt, args, kwargs):
    for name in (DRAWING, "jws351-blocks.jws"):
        out = tmp_path / f"cli.{fmt}"
        cli("render", sample(name), "-o", str(out), *args)
        assert zumenscope.open(sample(name)).render(format=fmt, **kwargs) == out.read_bytes(), name


def test_render_png_is_a_picture(tmp_path):
    Image = pytest.importorskip("PIL.Image")
    path = tmp_path / "p.png"
    zumenscope.open(sample(DRAWING)).render(path, dpi=30)
    with Image.open(path) as im:
        assert im.size[0] > 50 and im.getextrema() != ((255, 255),) * len(im.getbands())


@pytest.mark.parametrize("version,encoding", [(None, None), ("4.20", "sjis"), ("2.30", "utf16")])
def test_save_equals_convert(tmp_path, version, encoding):
    path = sample(BIG)
    ours, theirs = tmp_path / "ours.jww", tmp_path / "cli.jww"
    args = (["--version", version] if version else []) + (["--encoding", encoding] if encoding else [])
    _, _, err = cli("convert", path, str(theirs), *args)
    warnings = zumenscope.open(path).save(ours, version=version, encoding=encoding)
    assert ours.read_bytes() == theirs.read_bytes()
    assert [f"warning: {w}" for w in warnings] == [line.split(": ", 2)[2] for line in err.splitlines()]


def test_loads_reads_as_open_does():
    path = sample("jws600-uppercase-ext.JWS")
    with open(path, "rb") as f:
        dwg = zumenscope.loads(f.read(), kind="jws", name=path)
    assert dwg.info() == cli_info(path)
    assert dwg.to_dxf() == zumenscope.open(path).to_dxf()


def test_built_drawing_saved_and_read_back(tmp_path):
    dwg = zumenscope.new()
    dwg.set_header(paper=3, memo="built")
    dwg.set_scale(0, 50)
    dwg.add_line(-100, -50, 100, 50, pen=2, layer=1)
    dwg.add_arc(0, 0, 30, 0, 90, pen=3)
    dwg.add_point(5, 5)
    dwg.add_text(-90, 40, "図面 Test", size=(5, 5))
    dwg.add_solid(0, 0, 10, 0, 10, 10, 0, 10)
    b = dwg.add_block_definition("door")
    dwg.add_line(0, 0, 9, 0, block=b)
    dwg.add_arc(0, 0, 9, 0, 90, block=b)
    dwg.add_insert(b, 20, 20, angle=0.5)
    path = tmp_path / "built.jww"
    assert dwg.save(path) == []
    back = zumenscope.open(path)
    assert back.counts == {"line": 1, "arc": 1, "point": 1, "text": 1, "dimension": 0, "solid": 1, "block": 1}
    assert back.memo == "built" and back.paper["code"] == 3 and back.layer_groups[0]["scale"] == 50
    np.testing.assert_array_equal(back.lines, dwg.lines)
    np.testing.assert_array_equal(back.arcs, dwg.arcs)
    assert back.texts.strings == ["図面 Test"]
    assert back.lines[back.lines["block"] >= 0][0]["x2"] == 9
    assert back.real(back.lines["x2"][0], 0) == 100 * 50
    # The built drawing exports and draws as its file does.
    assert back.render(format="svg").startswith(b"<?xml")
    _, _, _ = cli("dxf", str(path), "-o", str(tmp_path / "cli.dxf"))
    assert back.to_dxf() == (tmp_path / "cli.dxf").read_bytes()


def test_read_error_has_detail_and_partial():
    with open(sample(BIG), "rb") as f:
        data = f.read()
    with pytest.raises(zumenscope.ReadError) as caught:
        zumenscope.loads(data[: len(data) // 2], kind="jww")
    e = caught.value
    assert e.error == "File I/O Error"
    assert e.section in ("entity", "block definition") and e.record >= 1 and e.offset > 0
    assert f"at byte 0x{e.offset:X}" in str(e) and e.klass
    assert e.partial is not None and 0 < e.partial.info()["counts"]["line"] < 2265
    assert e.partial.info()["ok"] is False
    # What an incomplete read left is shown, never written (as the commands do).
    with pytest.raises(zumenscope.WriteError, match="read failed: File I/O Error"):
        e.partial.to_dxf()


@pytest.mark.parametrize("data,kind", [
    (b"", "jww"), (b"JwwData.", "jww"), (b"\xff" * 300, "jww"), (b"JwsData." + b"\x00" * 40, "jws"),
    (b"garbage", "jwc"), (b"\x00" * 10, "jwk"),
])
def test_hostile_bytes_raise_read_error(data, kind):
    with pytest.raises(zumenscope.ReadError):
        zumenscope.loads(data, kind=kind)


def test_flipped_bytes_never_crash():
    with open(sample(DRAWING), "rb") as f:
        data = bytearray(f.read())
    rng = np.random.default_rng(27)
    for _ in range(60):
        bad = bytearray(data)
        for i in rng.integers(0, len(bad), 8):
            bad[i] = int(rng.integers(0, 256))
        try:
            dwg = zumenscope.loads(bytes(bad), kind="jww")
        except zumenscope.ReadError as e:
            dwg = e.partial
        if dwg is not None:
            dwg.info()
            dwg.lines
            dwg.texts


def test_missing_and_unsupported_files(tmp_path):
    with pytest.raises(zumenscope.ReadError, match="no such file"):
        zumenscope.open(tmp_path / "none.jww")
    (tmp_path / "a.txt").write_bytes(b"x")
    with pytest.raises(zumenscope.ReadError, match="unsupported file type"):
        zumenscope.open(tmp_path / "a.txt")


def test_long_export_releases_the_gil():
    dwg = zumenscope.open(sample(BIG))
    inside, ticks = [], []
    running = threading.Event()

    def export():
        running.set()
        before = time.monotonic()
        dwg.render(format="png", dpi=300)
        inside.append((before, time.monotonic()))

    t = threading.Thread(target=export)
    t.start()
    running.wait()
    while t.is_alive():
        ticks.append(time.monotonic())
    t.join()
    start, end = inside[0]
    # This thread went on running Python while the export ran.
    assert sum(start < x < end for x in ticks) > 100


def test_samples_list_is_not_empty():
    if not SAMPLE_NAMES:
        pytest.skip("sample drawings not found (set ZS_SAMPLES)")
    assert len(SAMPLE_NAMES) == 6 and os.path.isdir(os.path.dirname(sample(SAMPLE_NAMES[0])))


@pytest.mark.parametrize("call,error", [
    (lambda d, t: d.save(t / "x.dxf"), ValueError),
    (lambda d, t: d.save(t / "x.jww", version="9.99"), ValueError),
    (lambda d, t: d.save(t / "x.jww", encoding="latin1"), ValueError),
    (lambda d, t: d.to_dxf(release="r14"), ValueError),
    (lambda d, t: d.to_dxf(space=3), ValueError),
    (lambda d, t: d.render(format="gif"), ValueError),
    (lambda d, t: d.render(dpi=100, width=100), ValueError),
    (lambda d, t: d.save(t / "no" / "such" / "x.jww"), zumenscope.WriteError),
    (lambda d, t: d.to_dxf(t / "no" / "such" / "x.dxf"), zumenscope.WriteError),
    (lambda d, t: d.add_insert(5, 0, 0), ValueError),
])
def test_misuse_raises(tmp_path, call, error):
    with pytest.raises(error):
        call(zumenscope.open(sample(DRAWING)), tmp_path)


def test_threads_export_the_same_bytes():
    """Drawings opened on one thread and exported on others at once: each
    export sees its own drawing's text variables (file name, memo, ...)."""
    from concurrent.futures import ThreadPoolExecutor
    drawings = [zumenscope.open(sample(n)) for n in SAMPLE_NAMES] if SAMPLE_NAMES else pytest.skip("no samples")
    serial = [d.to_dxf() for d in drawings]
    with ThreadPoolExecutor(4) as pool:
        parallel = list(pool.map(lambda d: d.to_dxf(), drawings * 2))
    assert parallel == serial * 2
