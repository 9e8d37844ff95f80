"""python3 -m zumenscope.batch: info, convert, dxf or render over many files on Dask.

    python3 -m zumenscope.batch dxf archive/ -r --outdir out/ --release 2000
    python3 -m zumenscope.batch render a.jww b.jws --outdir pics --dpi 100
    python3 -m zumenscope.batch info archive/ -r --report info.jsonl
    python3 -m zumenscope.batch dxf archive/ -r --outdir out/ --scheduler tcp://10.0.0.5:8786 --ship-bytes

One Dask task per file (--files-per-task N for more); a file that fails never stops the others. Without
--scheduler a distributed.LocalCluster runs one worker process per core
(--workers N for another number). Each file's result (file, ok, output,
warnings, error, detail, size of the output, seconds) is a line of the
JSON-lines report (--report, default <outdir>/zumenscope-batch.jsonl or
./zumenscope-batch.jsonl); a summary goes to stderr. With --ship-bytes each
input's bytes go to the worker and the output's bytes come back, so workers
need not share the client's disk. The options of each command are those of
zumenscope-cli, and so are the bytes it writes.
Exit status: 0 every file done, 1 a file failed, 2 usage error.
"""

from __future__ import annotations

import argparse
import json
import os
import sys
import tempfile
import time

_DRAWING_EXT = (".jww", ".jws")
_OUT_EXT = {"dxf": ".dxf"}


# ---- the work of one file (runs on a worker) ----

def _render_ready():
    """Qt set up once per worker process, on its main thread (client.run)."""
    import zumenscope
    zumenscope.setup_rendering()
    return True


def _apply(command, dwg, out, opts):
    """Writes out from dwg as the command does; answers (warnings, info)."""
    if command == "info":
        return [], dwg.info()
    if command == "convert":
        return dwg.save(out, version=opts.get("version"), encoding=opts.get("encoding"),
                        purge_unused_blocks=opts.get("purge_unused_blocks", False)), None
    if command == "dxf":
        return dwg.to_dxf(out, **opts), None
    return dwg.render(out, **opts), None


def run_one(command, path, out, opts, data=None):
    """Does command on one file: reads path (or data, the file's bytes, when
    shipped) and writes out (or, when shipped, answers the bytes of every file
    written: the output and any image copies beside it). Never raises."""
    import zumenscope
    start = time.perf_counter()
    result = {"file": path, "ok": False, "output": out, "warnings": [], "error": None, "detail": None,
              "output_size": None, "seconds": None}
    try:
        if data is None:
            dwg = zumenscope.open(path)
        else:
            dwg = zumenscope.loads(data, kind=os.path.splitext(path)[1].lower().lstrip("."), name=path)
        if command == "info" or data is None:
            warnings, info = _apply(command, dwg, out, opts)
            if info is not None:
                result["info"] = info
            elif out:
                result["output_size"] = os.path.getsize(out)
        else:
            with tempfile.TemporaryDirectory(prefix="zumenscope-batch-") as tmp:
                local = os.path.join(tmp, os.path.basename(out))
                warnings, _ = _apply(command, dwg, local, opts)
                files = {}
                for name in sorted(os.listdir(tmp)):
                    with open(os.path.join(tmp, name), "rb") as f:
                        files[name] = f.read()
                result["files"] = files
                result["output_size"] = len(files.get(os.path.basename(out), b""))
        result["warnings"] = list(warnings)
        result["ok"] = True
    except zumenscope.ReadError as e:
        result["error"] = "read failed: " + str(e) + ("; nothing written" if command != "info" else "")
        result["detail"] = e.detail
        if command == "info" and e.partial is not None:
            result["info"] = e.partial.info()
    except Exception as e:  # any other failure is this file's, never the batch's
        result["error"] = str(e) or type(e).__name__
    result["seconds"] = round(time.perf_counter() - start, 6)
    return result


def run_many(command, items, opts):
    """run_one for several (path, out, data) items in one task."""
    return [run_one(command, path, out, opts, data) for path, out, data in items]


# ---- planning (on the client) ----

def plan(command, inputs, recursive, outdir, ext):
    """(input, output) pairs: a folder stands for its drawings (.jww, .jws;
    with recursive its subfolders' too, kept below outdir)."""
    jobs, seen = [], set()
    for arg in inputs:
        if os.path.isdir(arg):
            found = []
            for root, dirs, files in os.walk(arg):
                dirs.sort()
                if not recursive:
                    dirs[:] = []
                for name in sorted(files):
                    if name.lower().endswith(_DRAWING_EXT):
                        found.append((os.path.join(root, name), os.path.relpath(root, arg)))
        else:
            found = [(arg, ".")]
        for path, rel in found:
            if command == "info":
                out = None
            else:
                stem, own = os.path.splitext(os.path.basename(path))
                name = stem + (own if ext is None else ext)
                folder = os.path.dirname(path) if outdir is None else os.path.normpath(os.path.join(outdir, rel))
                out = os.path.join(folder, name)
            key = os.path.realpath(out) if out else None
            if key is not None and key in seen:
                jobs.append((path, out, "output " + out + " was already written by an earlier input; skipped"))
                continue
            if key is not None:
                seen.add(key)
            jobs.append((path, out, None))
    return jobs


def _options(args):
    if args.command == "convert":
        return {"version": args.version, "encoding": args.encoding,
                "purge_unused_blocks": args.purge_unused_blocks}
    if args.command == "dxf":
        paper = None
        if args.paper:
            paper = _parse_paper(args.paper)
        return {"release": args.release, "space": args.space, "scale_group": args.scale_group, "paper": paper,
                "layer_names": args.layer_names, "points": args.points, "point_radius": args.point_radius,
                "text_style": args.text_style, "expand_vars": not args.no_expand_vars,
                "expand_codes": not args.no_expand_codes, "linked_images": not args.no_linked_images,
                "join_lines": args.join_lines, "dimensions": args.dimensions, "app_name": args.app_name}
    if args.command == "render":
        return {"format": args.format, "dpi": args.dpi, "width": args.width, "background": args.background,
                "look": args.look, "page": args.page, "temporary_points": args.temporary_points,
                "linked_images": not args.no_linked_images}
    return {}


def _parse_paper(text):
    t = text.lower()
    if len(t) == 2 and t[0] == "a" and t[1] in "01234":
        t = t[1]
    if t.isdigit():
        return int(t)
    for sep in "x*":
        if sep in t:
            w, h = t.split(sep, 1)
            return (float(w), float(h))
    raise SystemExit("zumenscope.batch: --paper wants WIDTHxHEIGHT in mm, A0-A4 or a paper code 0-4")


def _parser():
    p = argparse.ArgumentParser(prog="python3 -m zumenscope.batch",
                                description="info | convert | dxf | render over files and folders on Dask.")
    sub = p.add_subparsers(dest="command", required=True)

    def common(sp, outputs=True):
        sp.add_argument("inputs", nargs="+", metavar="IN", help="drawings (.jww) and figures (.jws), or folders")
        sp.add_argument("-r", "--recursive", action="store_true", help="a folder takes its subfolders too")
        if outputs:
            sp.add_argument("--outdir", help="folder of the outputs (default: beside each input)")
        sp.add_argument("--scheduler", metavar="ADDRESS",
                        help="Dask scheduler to run on (default: a LocalCluster on this machine)")
        sp.add_argument("--workers", type=int, default=None,
                        help="worker processes of the LocalCluster (default: one per core)")
        sp.add_argument("--files-per-task", type=int, default=1, metavar="N",
                        help="files of one Dask task (default 1; more spares the scheduler when files take "
                             "only milliseconds)")
        sp.add_argument("--ship-bytes", action="store_true",
                        help="send each input's bytes to the worker and its output's back (no shared disk)")
        sp.add_argument("--report", help="JSON-lines report (default: <outdir or .>/zumenscope-batch.jsonl)")
        sp.add_argument("--no-progress", action="store_true", help="no progress bar on stderr")

    common(sub.add_parser("info", help="the info --json object of each file"), outputs=False)
    c = sub.add_parser("convert", help="write again in another version or encoding")
    common(c)
    c.add_argument("--version", choices=["2.20", "2.23", "2.25", "2.30", "3.00", "3.51", "4.20", "6.00", "7.00"])
    c.add_argument("--encoding", choices=["sjis", "utf16"])
    c.add_argument("--purge-unused-blocks", action="store_true")
    d = sub.add_parser("dxf", help="export as DXF")
    common(d)
    d.add_argument("--release", default="2007")
    d.add_argument("--space", type=int, default=0, choices=[0, 1, 2])
    d.add_argument("--scale-group", type=int, choices=range(16))
    d.add_argument("--paper")
    d.add_argument("--layer-names", type=int, default=0, choices=[0, 1, 2])
    d.add_argument("--points", type=int, default=0, choices=range(7))
    d.add_argument("--point-radius", type=float, default=0.5)
    d.add_argument("--text-style", type=int, default=0, choices=[0, 1, 2])
    d.add_argument("--no-expand-vars", action="store_true")
    d.add_argument("--no-expand-codes", action="store_true")
    d.add_argument("--no-linked-images", action="store_true")
    d.add_argument("--join-lines", action="store_true")
    d.add_argument("--dimensions", action="store_true")
    d.add_argument("--app-name", default="zumenscope")
    r = sub.add_parser("render", help="draw as PNG, SVG or PDF")
    common(r)
    r.add_argument("--format", default="png", type=str.lower, choices=["png", "svg", "pdf"])
    r.add_argument("--dpi", type=float)
    r.add_argument("--width", type=int)
    r.add_argument("--background", default="white", type=str.lower, choices=["white", "black"])
    r.add_argument("--look", type=str.lower, choices=["print", "screen"])
    r.add_argument("--page", type=str.lower, choices=["paper", "content"])
    r.add_argument("--temporary-points", action="store_true")
    r.add_argument("--no-linked-images", action="store_true")
    return p


class _Progress:
    """[####......] 12/40 on stderr, redrawn in place (only on a terminal)."""

    def __init__(self, total, enabled):
        self.total, self.done = total, 0
        self.enabled = enabled and sys.stderr.isatty() and total > 1

    def step(self):
        self.done += 1
        if self.enabled:
            filled = 30 * self.done // self.total
            sys.stderr.write(f"\r[{'#' * filled}{'.' * (30 - filled)}] {self.done}/{self.total}")
            sys.stderr.flush()

    def close(self):
        if self.enabled:
            sys.stderr.write("\r" + " " * 50 + "\r")


def _failed(path, out, error, seconds):
    return {"file": path, "ok": False, "output": out, "warnings": [], "error": error, "detail": None,
            "output_size": None, "seconds": seconds}


def _write_shipped(result):
    """Writes the files a worker shipped back beside the output."""
    files = result.pop("files", None)
    if not files or not result["ok"]:
        return
    folder = os.path.dirname(result["output"]) or "."
    os.makedirs(folder, exist_ok=True)
    for name, data in files.items():
        target = os.path.join(folder, name)
        tmp = target + ".zumenscope-tmp"
        with open(tmp, "wb") as f:
            f.write(data)
        os.replace(tmp, target)


def run(argv=None, client=None):
    """Runs the batch as the command line does; answers the exit status.
    client: a distributed.Client to use instead of making one."""
    args = _parser().parse_args(argv)
    if args.command == "render" and args.dpi is not None and args.width is not None:
        print("zumenscope.batch: give either --dpi or --width, not both", file=sys.stderr)
        return 2
    opts = _options(args)
    ext = {"info": None, "convert": None, "dxf": ".dxf", "render": "." + getattr(args, "format", "png")}[args.command]
    outdir = getattr(args, "outdir", None)
    jobs = plan(args.command, args.inputs, args.recursive, outdir, ext)
    if not jobs:
        print("zumenscope.batch: no drawings found", file=sys.stderr)
        return 2
    if outdir:
        os.makedirs(outdir, exist_ok=True)
    report_path = args.report or os.path.join(outdir or ".", "zumenscope-batch.jsonl")

    from distributed import Client, LocalCluster, as_completed

    own_cluster = None
    if client is None:
        if args.scheduler:
            client = Client(args.scheduler)
        else:
            own_cluster = LocalCluster(n_workers=args.workers or os.cpu_count() or 1, threads_per_worker=1,
                                       processes=True, dashboard_address=None)
            client = Client(own_cluster)
    own_client = own_cluster is not None or args.scheduler is not None
    start = time.perf_counter()
    try:
        if args.command == "render":
            client.run(_render_ready)
        results = [None] * len(jobs)
        pending = []  # (index, path, out) of the files to send
        for i, (path, out, problem) in enumerate(jobs):
            if problem:
                results[i] = _failed(path, out, problem, 0.0)
            else:
                pending.append((i, path, out))
        progress = _Progress(len(jobs), not args.no_progress)
        for _ in range(len(jobs) - len(pending)):
            progress.step()
        per_task = max(1, args.files_per_task)
        chunks = [pending[k:k + per_task] for k in range(0, len(pending), per_task)]
        # A few tasks a worker in flight at a time: with --ship-bytes only
        # their inputs are held in memory, never the whole archive's.
        window = 4 * max(1, len(client.scheduler_info().get("workers", {})) or 1)
        futures = {}
        done_set = as_completed()

        def submit(chunk):
            items, indices = [], []
            for i, path, out in chunk:
                if out:
                    os.makedirs(os.path.dirname(out) or ".", exist_ok=True)
                data = None
                if args.ship_bytes:
                    try:
                        with open(path, "rb") as f:
                            data = f.read()
                    except OSError as e:
                        results[i] = _failed(path, out, e.strerror or str(e), 0.0)
                        progress.step()
                        continue
                items.append((path, out, data))
                indices.append(i)
            if items:
                fut = client.submit(run_many, args.command, items, opts, pure=False,
                                    key=f"zs-{indices[0]}-{items[0][0]}")
                futures[fut] = indices
                done_set.add(fut)

        queue = iter(chunks)
        for chunk in queue:
            submit(chunk)
            if len(futures) >= window:
                break
        for fut in done_set:
            indices = futures.pop(fut)
            try:
                done = fut.result()
            except Exception as e:  # a worker that died on these files
                done = [_failed(jobs[i][0], jobs[i][1], "worker failed: " + (str(e) or type(e).__name__), None)
                        for i in indices]
            for i, r in zip(indices, done):
                results[i] = r
                _write_shipped(r)
                progress.step()
            fut.release()
            for chunk in queue:
                submit(chunk)
                if len(futures) >= window:
                    break
        progress.close()
    finally:
        if own_client:
            client.close()
        if own_cluster is not None:
            own_cluster.close()
    elapsed = time.perf_counter() - start

    failed = 0
    with open(report_path, "w", encoding="utf-8") as rep:
        for r in results:
            rep.write(json.dumps(r, ensure_ascii=False) + "\n")
            for w in r["warnings"]:
                print(f"zumenscope.batch: {r['file']}: warning: {w}", file=sys.stderr)
            if not r["ok"]:
                failed += 1
                print(f"zumenscope.batch: {r['file']}: {r['error']}", file=sys.stderr)
    print(f"zumenscope.batch: {args.command}: {len(results) - failed} done, {failed} failed, "
          f"{elapsed:.2f} s; report {report_path}", file=sys.stderr)
    return 1 if failed else 0


def main():
    sys.exit(run())


if __name__ == "__main__":
    main()
