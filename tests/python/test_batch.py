"""python3 -m zumenscope.batch on a LocalCluster of two worker processes:
outputs identical to zumenscope-cli's, a broken file reported, the rest done."""
import json
import os
import shutil

import pytest

from conftest import cli, sample

distributed = pytest.importorskip("distributed")
from zumenscope import batch  # noqa: E402

NAMES = ["jww600-points-texts.jww", "jww700-utf16-2blocks.jww", "jws351-blocks.jws"]


@pytest.fixture(scope="module")
def client():
    cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None)
    c = distributed.Client(cluster)
    yield c
    c.close()
    cluster.close()


@pytest.fixture
def inputs(tmp_path):
    """A folder of a few drawings (copies, outside the project) and one broken file."""
    folder = tmp_path / "in"
    (folder / "sub").mkdir(parents=True)
    for i, name in enumerate(NAMES):
        shutil.copyfile(sample(name), folder / ("sub" if i == 2 else "") / name)
    data = open(sample("jww700-sjis-blocks.jww"), "rb").read()
    (folder / "broken.jww").write_bytes(data[:3000])
    return folder


def report_of(path):
    return {os.path.basename(r["file"]): r for r in map(json.loads, open(path, encoding="utf-8"))}


@pytest.mark.parametrize("ship", [False, True], ids=["shared-disk", "ship-bytes"])
def test_dxf_batch_equals_cli(client, inputs, tmp_path, ship):
    out, ref = tmp_path / "out", tmp_path / "ref"
    argv = ["dxf", str(inputs), "-r", "--outdir", str(out), "--release", "2000", "--join-lines", "--no-progress"]
    status = batch.run(argv + (["--ship-bytes", "--files-per-task", "2"] if ship else []), client=client)
    assert status == 1
    code, _, err = cli("dxf", str(inputs), "-r", "--outdir", str(ref), "--release", "2000", "--join-lines",
                       check=False)
    assert code == 1 and "broken.jww" in err
    rep = report_of(out / "zumenscope-batch.jsonl")
    assert set(rep) == set(NAMES) | {"broken.jww"}
    broken = rep.pop("broken.jww")
    assert not broken["ok"] and "File I/O Error" in broken["error"] and "at byte 0x" in broken["detail"]
    for name, r in rep.items():
        assert r["ok"] and r["error"] is None and r["seconds"] >= 0, r
        rel = os.path.relpath(r["output"], out)
        assert (out / rel).read_bytes() == (ref / rel).read_bytes(), rel
        assert r["output_size"] == (ref / rel).stat().st_size
    assert sorted(p.name for p in ref.rglob("*.dxf")) == sorted(p.name for p in out.rglob("*.dxf"))


def test_convert_and_info_batches(client, inputs, tmp_path):
    out, ref = tmp_path / "out", tmp_path / "ref"
    assert batch.run(["convert", str(inputs), "-r", "--outdir", str(out), "--version", "6.00", "--ship-bytes",
                      "--no-progress"], client=client) == 1
    cli("convert", str(inputs), "-r", "--outdir", str(ref), "--version", "6.00", check=False)
    for name in NAMES:
        ours = next(out.rglob(name))
        assert ours.read_bytes() == next(ref.rglob(name)).read_bytes()
    report = tmp_path / "info.jsonl"
    assert batch.run(["info", str(inputs), "-r", "--report", str(report), "--no-progress"], client=client) == 1
    rep = report_of(report)
    for name in NAMES:
        path = rep[name]["file"]
        assert rep[name]["info"] == json.loads(cli("info", "--json", path)[1])
    assert rep["broken.jww"]["info"]["ok"] is False


def test_render_batch_equals_cli(client, inputs, tmp_path):
    out, ref = tmp_path / "out", tmp_path / "ref"
    assert batch.run(["render", str(inputs), "-r", "--outdir", str(out), "--format", "svg", "--no-progress"],
                     client=client) == 1
    cli("render", str(inputs), "-r", "--outdir", str(ref), "--format", "svg", check=False)
    for name in NAMES:
        svg = os.path.splitext(name)[0] + ".svg"
        assert next(out.rglob(svg)).read_bytes() == next(ref.rglob(svg)).read_bytes()


def test_command_line_entry(tmp_path):
    """python3 -m zumenscope.batch with a LocalCluster of its own."""
    import subprocess
    import sys
    report = tmp_path / "r.jsonl"
    p = subprocess.run([sys.executable, "-m", "zumenscope.batch", "info", sample(NAMES[0]), "--workers", "1",
                        "--report", str(report)], capture_output=True, text=True, timeout=300)
    assert p.returncode == 0, p.stderr
    assert "1 done, 0 failed" in p.stderr
    assert json.loads(report.read_text(encoding="utf-8"))["info"]["counts"]["text"] == 56
