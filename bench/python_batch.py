#!/usr/bin/env python3
"""Benchmark of the Python module and the Dask batch against zumenscope-cli (not a test).

    PYTHONPATH=build/python /usr/bin/python3 bench/python_batch.py [--copies 50] [--cli build/src/cli/zumenscope-cli]

Makes an archive of copies of the sample drawings in a temporary folder
(copies x 6 files), or of one drawing of --entities N from make_drawing, then measures the DXF export of all of them:
  1. per file in one process: zumenscope-cli dxf -j 1 over the archive against
     a loop of zumenscope.open(...).to_dxf(...) (the module's overhead);
  2. zumenscope-cli dxf -j 2 against python3 -m zumenscope.batch dxf on a
     LocalCluster of 2 worker processes, and of 1 (the scaling), with one
     file a task and with --chunk files a task.
Each figure is the best of --repeat runs (the machine may be shared).
"""
import argparse
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def best(fn, repeat):
    times = []
    for _ in range(repeat):
        t = time.perf_counter()
        fn()
        times.append(time.perf_counter() - t)
    return min(times)


def cpu(who):
    r = resource.getrusage(who)
    return r.ru_utime + r.ru_stime


def best_cpu(fn, repeat, who):
    """The least processor time (user + system) of repeat runs: less at the
    mercy of other work on the machine than the wall-clock time."""
    times = []
    for _ in range(repeat):
        c = cpu(who)
        fn()
        times.append(cpu(who) - c)
    return min(times)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--copies", type=int, default=50)
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--chunk", type=int, default=20, help="files a task in the second Dask measurement")
    ap.add_argument("--samples", default=os.environ.get("ZS_SAMPLES", os.path.join(HERE, "..", "..", "shared",
                                                                                  "samples")))
    ap.add_argument("--entities", type=int, default=0,
                    help="copies of one drawing of N entities from make_drawing instead of the samples")
    ap.add_argument("--make-drawing", default=os.path.join(HERE, "..", "build", "bench", "make_drawing"))
    ap.add_argument("--cli", default=os.path.join(HERE, "..", "build", "src", "cli", "zumenscope-cli"))
    a = ap.parse_args()

    import zumenscope
    from distributed import Client, LocalCluster
    from zumenscope import batch

    with tempfile.TemporaryDirectory(prefix="zs-bench-") as tmp:
        source = a.samples
        names = sorted(n for n in os.listdir(a.samples) if n.lower().endswith((".jww", ".jws")))
        if a.entities:
            source, names = tmp, ["made.jww"]
            subprocess.run([a.make_drawing, str(a.entities), os.path.join(tmp, "made.jww")], check=True,
                           stdout=subprocess.DEVNULL)
        archive = os.path.join(tmp, "archive")
        os.makedirs(archive)
        files = []
        for c in range(a.copies):
            for n in names:
                stem, ext = os.path.splitext(n)
                path = os.path.join(archive, f"{stem}-{c:03d}{ext}")
                shutil.copyfile(os.path.join(source, n), path)
                files.append(path)
        size = sum(os.path.getsize(f) for f in files)
        print(f"archive: {len(files)} files, {size / 1e6:.1f} MB; {os.cpu_count()} cores")

        def cli(jobs):
            out = os.path.join(tmp, f"cli{jobs}")
            shutil.rmtree(out, ignore_errors=True)
            subprocess.run([a.cli, "dxf", archive, "--outdir", out, "-j", str(jobs)], check=True)

        def module_loop():
            out = os.path.join(tmp, "module")
            os.makedirs(out, exist_ok=True)
            for f in files:
                zumenscope.open(f).to_dxf(os.path.join(out, os.path.splitext(os.path.basename(f))[0] + ".dxf"))

        n = len(files)
        cli1 = best_cpu(lambda: cli(1), a.repeat, resource.RUSAGE_CHILDREN)
        mod1 = best_cpu(module_loop, a.repeat, resource.RUSAGE_SELF)
        print(f"one process, cpu: zumenscope-cli -j 1 {1000 * cli1 / n:.2f} ms/file, "
              f"module {1000 * mod1 / n:.2f} ms/file ({100 * (mod1 / cli1 - 1):+.1f} %)")
        cli1 = best(lambda: cli(1), a.repeat)
        mod1 = best(module_loop, a.repeat)
        print(f"one process, wall: zumenscope-cli -j 1 {1000 * cli1 / n:.2f} ms/file, "
              f"module {1000 * mod1 / n:.2f} ms/file ({100 * (mod1 / cli1 - 1):+.1f} %)")

        cli2 = best(lambda: cli(2), a.repeat)
        dask = {}
        for workers in (1, 2):
            cluster = LocalCluster(n_workers=workers, threads_per_worker=1, processes=True, dashboard_address=None)
            client = Client(cluster)
            client.run(lambda: __import__("zumenscope"))  # warm the workers
            for per_task in (1, a.chunk):

                def run():
                    out = os.path.join(tmp, f"dask{workers}")
                    shutil.rmtree(out, ignore_errors=True)
                    status = batch.run(["dxf", archive, "--outdir", out, "--no-progress", "--files-per-task",
                                        str(per_task), "--report", os.path.join(tmp, "report.jsonl")],
                                       client=client)
                    assert status == 0

                dask[workers, per_task] = best(run, a.repeat)
            client.close()
            cluster.close()
        print(f"zumenscope-cli -j 2: {len(files) / cli2:.1f} files/s")
        for (w, per_task), t in dask.items():
            print(f"dask batch, {w} worker(s), {per_task} file(s) a task: {len(files) / t:.1f} files/s "
                  f"({100 * cli2 / t:.0f} % of zumenscope-cli -j 2)")
        for per_task in (1, a.chunk):
            print(f"{per_task} file(s) a task: 2 workers / 1 worker: "
                  f"{dask[1, per_task] / dask[2, per_task]:.2f}x")

if __name__ == "__main__":
    sys.exit(main())
