"""zumenscope: Jw_cad drawings (JWW, JWS; legacy JWC, JWK read-only) from Python.

Read a drawing, look at it, and write it as JWW/JWS, DXF or a picture::

    import zumenscope
    dwg = zumenscope.open("plan.jww")          # or zumenscope.loads(data, kind="jww")
    print(dwg.version, dwg.paper, dwg.counts)
    lines = dwg.lines                            # numpy structured array
    long = lines[(lines["x2"] - lines["x1"]) ** 2 + (lines["y2"] - lines["y1"]) ** 2 > 100]
    texts = dwg.texts                            # Texts(array, strings, fonts)
    dwg.to_dxf("plan.dxf", release="2007")      # the bytes `zumenscope-cli dxf` writes
    png = dwg.render(format="png", dpi=100)      # bytes, no display needed
    warnings = dwg.save("plan-v6.jww", version="6.00")

Build a drawing::

    dwg = zumenscope.new()
    dwg.add_line(0, 0, 100, 50)
    dwg.add_text(10, 10, "図面")
    dwg.save("new.jww")

A file that cannot be read raises ReadError, whose attributes say where
(section, record, klass, offset) and whose ``partial`` holds what was read.
Every call that reads, writes or draws releases the GIL.

Coordinates are as the file stores them: millimetres on the paper, the
origin at the paper's centre. ``Drawing.real(values, group)`` gives
real-world millimetres at a layer group's scale.
"""

from __future__ import annotations

import json as _json
import os as _os
import re as _re
import tempfile as _tempfile
from typing import NamedTuple, Optional

import numpy as _np

from . import _core
from ._core import WriteError

WriteError.__module__ = __name__
WriteError.__doc__ = "A file could not be written (nothing was written, or an existing file was left as it was)."

__all__ = ["open", "loads", "new", "Drawing", "ReadError", "WriteError", "Texts", "Dimensions",
           "FORMAT_VERSIONS", "setup_rendering"]

#: The format versions save() writes ("2.20" ... "7.00").
FORMAT_VERSIONS = tuple(_core.formats["jww_versions"])

_KINDS = ("jww", "jws", "jwc", "jwk")

_DETAIL = _re.compile(
    r"^(?P<section>header|entity count|entity|block definition count|block definition|"
    r"bound image count|bound image)(?: (?P<record>[\d,]+))?(?:, member (?P<member>[\d,]+))?"
    r"(?: \((?P<klass>\w+)\))? at byte 0x(?P<offset>[0-9A-Fa-f]+)(?:: (?P<reason>.*))?$")


class ReadError(Exception):
    """A file could not be read (completely).

    str(err) is the command line's message ("File I/O Error: entity 3
    (CDataSen) at byte 0x1F4: the file ends inside the record").

    Attributes:
        error:   the reader's message ("File I/O Error", "JWW-Header Error",
                 "not a JWW drawing", "unsupported file type", ...)
        detail:  where and what, or None
        section: "header", "entity", "block definition", "bound image", ... or None
        record:  1-based number of the record in its section, or None
        member:  1-based member of a block definition, or None
        klass:   the record's class name ("CDataSen", ...), or None
        offset:  byte offset of the record's start, or None
        partial: a Drawing with what was read before the failure, or None
                 when nothing could be read at all
    """

    def __init__(self, message, error, detail=None, partial=None):
        super().__init__(message)
        self.error = error
        self.detail = detail or None
        self.partial = partial
        self.section = self.record = self.member = self.klass = self.offset = None
        m = _DETAIL.match(detail or "")
        if m:
            self.section = m["section"]
            self.record = int(m["record"].replace(",", "")) if m["record"] else None
            self.member = int(m["member"].replace(",", "")) if m["member"] else None
            self.klass = m["klass"]
            self.offset = int(m["offset"], 16)


class Texts(NamedTuple):
    """The texts: numbers in ``array`` (x1, y1, x2, y2, kind, size_x, size_y,
    spacing, angle in degrees, and the attribute columns), the strings and
    font names in lists of the same order."""
    array: _np.ndarray
    strings: list
    fonts: list


class Dimensions(NamedTuple):
    """The dimensions: their line and text anchor in ``array``, their texts in
    ``strings`` (same order)."""
    array: _np.ndarray
    strings: list


def setup_rendering() -> None:
    """Makes Qt ready to draw (offscreen, no display). render() does it when
    first called; call it once on the main thread before drawing on others."""
    _core.setup_rendering()


class Drawing:
    """A drawing (JWW), a figure (JWS) or a legacy file (JWC, JWK) in memory.

    Made by open(), loads() or new(). Properties come from the same summary
    as ``zumenscope-cli info --json``; entity arrays are numpy structured
    arrays with one row per entity, the drawing's own first, then those of
    each block definition (column ``block``: the definition's number, -1 for
    the drawing's own). Common columns: pen (colour number), line_type,
    width, group (layer group 0-15), layer (0-15), curve (curve attribute
    number), flag, block.
    """

    def __init__(self, core, name=""):
        self._d = core
        self._name = name
        self._info = None

    def __repr__(self):
        return f"<zumenscope.Drawing {self._name!r} kind={self.kind} version={self.version}>"

    # ---- summary ----
    def info(self) -> dict:
        """The object ``zumenscope-cli info --json`` prints for the file (a new dict each call)."""
        if self._info is None:
            self._info = self._d.info_json()
        return _json.loads(self._info)

    def _field(self, key):
        if self._info is None:
            self._info = self._d.info_json()
            self._summary = _json.loads(self._info)
        elif not hasattr(self, "_summary") or self._summary is None:
            self._summary = _json.loads(self._info)
        return self._summary.get(key)

    def _changed(self):
        self._info = None
        self._summary = None

    @property
    def kind(self) -> str:
        """'jww', 'jws', 'jwc' or 'jwk'."""
        return self._d.kind

    @property
    def format(self):
        """The format as info names it."""
        return self._field("format")

    @property
    def version(self):
        """The format version as info gives it (e.g. 700 for 7.00); None for a legacy file."""
        return self._field("version")

    @property
    def encoding(self):
        """'sjis' or 'utf16'."""
        return self._field("encoding")

    @property
    def memo(self):
        """The file memo (str)."""
        return self._field("memo")

    @property
    def paper(self):
        """Paper: dict with code, name, width and height in mm (None for a figure)."""
        return self._field("paper")

    @property
    def layer_groups(self):
        """The 16 layer groups (number, code, name, scale, state, ..., with their ``layers``:
        code, name, state, ...), as info lists them; None for a figure or legacy file."""
        return self._field("layer_groups")

    @property
    def counts(self) -> dict:
        """Entity counts by kind."""
        return self._field("counts")

    @property
    def block_definitions(self):
        """The block definitions as info lists them."""
        return self._field("block_definitions")

    @property
    def bound_images(self):
        """The images bound into a 7.00 drawing, as info lists them."""
        return self._field("bound_images")

    def real(self, values, group: int):
        """Stored coordinates (paper mm) times the scale of layer group ``group``:
        real-world millimetres. ``values`` is a number or a numpy array."""
        groups = self.layer_groups
        scale = 1.0 if groups is None else float(groups[group]["scale"])
        return _np.asarray(values) * scale

    # ---- entities ----
    @property
    def lines(self) -> _np.ndarray:
        """Lines: x1, y1, x2, y2 and the attribute columns."""
        return self._d.lines()

    @property
    def arcs(self) -> _np.ndarray:
        """Arcs and circles: cx, cy, radius, start, sweep, tilt (radians), flatness, full."""
        return self._d.arcs()

    @property
    def points(self) -> _np.ndarray:
        """Points: x, y, temporary, code, angle (radians), scale."""
        return self._d.points()

    @property
    def solids(self) -> _np.ndarray:
        """Solids: the corners x1..y4 in order, color (own colour, RGB)."""
        return self._d.solids()

    @property
    def inserts(self) -> _np.ndarray:
        """Block inserts: x, y, scale_x, scale_y, angle (radians), number (of the definition)."""
        return self._d.inserts()

    @property
    def texts(self) -> Texts:
        """Texts: Texts(array, strings, fonts)."""
        return Texts(*self._d.texts())

    @property
    def dimensions(self) -> Dimensions:
        """Dimensions: Dimensions(array of x1, y1, x2, y2, text_x, text_y, sxf, ...; strings)."""
        return Dimensions(*self._d.dimensions())

    # ---- writing ----
    def save(self, path, version: Optional[str] = None, encoding: Optional[str] = None,
             purge_unused_blocks: bool = False) -> list:
        """Writes the drawing as ``zumenscope-cli convert`` writes it: ``version``
        one of FORMAT_VERSIONS (default: the file's own), ``encoding`` 'sjis' or
        'utf16' (default: the file's). The extension must be the file's kind.
        Answers the warnings convert prints (what the version cannot hold)."""
        return self._d.save(_os.fspath(path), version, encoding, purge_unused_blocks)

    def to_dxf(self, path=None, release: str = "2007", space: int = 0, join_lines: bool = False,
               dimensions: bool = False, scale_group: Optional[int] = None, paper=None,
               layer_names: int = 0, points: int = 0, point_radius: float = 0.5, text_style: int = 0,
               expand_vars: bool = True, expand_codes: bool = True, linked_images: bool = True,
               app_name: str = "zumenscope", warnings: Optional[list] = None):
        """Exports as ``zumenscope-cli dxf`` with the same options (--release,
        --space, --join-lines, --dimensions, --scale-group, --paper as (width,
        height) mm or a paper code, --layer-names, --points, --point-radius,
        --text-style, --no-expand-vars, --no-expand-codes, --no-linked-images,
        --app-name). Writes ``path`` and answers the warnings, or without a
        path answers the DXF's bytes (warnings go into the list ``warnings``)."""
        if isinstance(paper, int):
            paper = _paper_of_code(paper)
        args = (release, space, scale_group, paper, layer_names, points, point_radius, text_style,
                expand_vars, expand_codes, linked_images, join_lines, dimensions, app_name)
        if path is not None:
            return self._d.to_dxf(_os.fspath(path), *args)
        with _tempfile.TemporaryDirectory(prefix="zumenscope-") as tmp:
            out = _os.path.join(tmp, _stem(self._name) + ".dxf")
            found = self._d.to_dxf(out, *args)
            if warnings is not None:
                warnings.extend(found)
            with _builtin_open(out, "rb") as f:
                return f.read()

    def render(self, path=None, format: Optional[str] = None, dpi: Optional[float] = None,
               width: Optional[int] = None, background: str = "white", look: Optional[str] = None,
               page: Optional[str] = None, temporary_points: bool = False, linked_images: bool = True,
               warnings: Optional[list] = None):
        """Draws as ``zumenscope-cli render`` with the same options: format
        'png', 'svg' or 'pdf' (default: the extension of ``path``, else png),
        dpi (default 150) or width in pixels, background 'white' or 'black',
        look 'print' (default) or 'screen', page 'paper' or 'content' (default:
        paper for a drawing, content for a figure). Writes ``path`` and answers
        the warnings, or without a path answers the picture's bytes. Needs no
        display."""
        if format is None:
            ext = _os.path.splitext(_os.fspath(path))[1].lower().lstrip(".") if path is not None else ""
            format = ext if ext in ("png", "svg", "pdf") else "png"
        format = format.lower()
        args = (format, dpi, width, background.lower(), look, page or "", temporary_points, linked_images)
        if path is not None:
            return self._d.render(_os.fspath(path), *args)
        with _tempfile.TemporaryDirectory(prefix="zumenscope-") as tmp:
            out = _os.path.join(tmp, _stem(self._name) + "." + format)
            found = self._d.render(out, *args)
            if warnings is not None:
                warnings.extend(found)
            with _builtin_open(out, "rb") as f:
                return f.read()

    # ---- building ----
    def add_line(self, x1, y1, x2, y2, *, group=0, layer=0, pen=1, line_type=1, width=0, curve=0, flag=0,
                 block=None):
        """Appends a line (paper mm). block: index of a definition from
        add_block_definition() to append to it instead of the drawing."""
        self._d.add_line(x1, y1, x2, y2, group, layer, pen, line_type, width, curve, flag, _blk(block))
        self._changed()

    def add_arc(self, cx, cy, radius, start=0.0, sweep=360.0, *, tilt=0.0, flatness=1.0, group=0, layer=0,
                pen=1, line_type=1, width=0, curve=0, flag=0, block=None):
        """Appends an arc (angles in degrees; sweep 360 for a circle; flatness
        the ratio of an ellipse's axes)."""
        self._d.add_arc(cx, cy, radius, flatness, start, sweep, tilt, group, layer, pen, line_type, width,
                        curve, flag, _blk(block))
        self._changed()

    def add_point(self, x, y, *, angle=0.0, scale=1.0, group=0, layer=0, pen=1, line_type=1, width=0, curve=0,
                  flag=0, block=None):
        """Appends a point (line_type 100 with a code makes a point with code)."""
        self._d.add_point(x, y, angle, scale, group, layer, pen, line_type, width, curve, flag, _blk(block))
        self._changed()

    def add_text(self, x, y, text, *, kind=1, size=(3.0, 3.0), spacing=0.0, angle=0.0, font="ＭＳ ゴシック",
                 group=0, layer=0, pen=1, line_type=1, width=0, curve=0, flag=0, block=None):
        """Appends a text at (x, y): kind is the text type 1-10, size its
        width and height in mm, angle in degrees."""
        self._d.add_text(x, y, str(text), kind, float(size[0]), float(size[1]), spacing, angle, font, group,
                         layer, pen, line_type, width, curve, flag, _blk(block))
        self._changed()

    def add_solid(self, x1, y1, x2, y2, x3, y3, x4, y4, *, fill=0, group=0, layer=0, pen=1, line_type=1,
                  width=0, curve=0, flag=0, block=None):
        """Appends a solid with four corners (fill: RGB of its own colour, with pen 10)."""
        self._d.add_solid(x1, y1, x2, y2, x3, y3, x4, y4, fill, group, layer, pen, line_type, width, curve,
                          flag, _blk(block))
        self._changed()

    def add_block_definition(self, name, *, group=0, layer=0, pen=1, line_type=1, width=0, curve=0,
                             flag=0) -> int:
        """Adds an empty block definition; answers its index for ``block=``
        of the add_* methods and for add_insert()."""
        index = self._d.add_block_definition(str(name), group, layer, pen, line_type, width, curve, flag)
        self._changed()
        return index

    def add_insert(self, definition, x, y, *, scale=(1.0, 1.0), angle=0.0, group=0, layer=0, pen=1,
                   line_type=1, width=0, curve=0, flag=0, block=None):
        """Inserts block definition ``definition`` (its index) at (x, y)."""
        self._d.add_insert(definition, x, y, float(scale[0]), float(scale[1]), angle, group, layer, pen,
                           line_type, width, curve, flag, _blk(block))
        self._changed()

    def set_header(self, *, paper: Optional[int] = None, memo: Optional[str] = None) -> None:
        """Sets a drawing's paper code (0-4 for A0-A4, ...) and memo."""
        self._d.set_header(paper, memo, None)
        self._changed()

    def set_scale(self, group: int, scale: float) -> None:
        """Sets the scale of a layer group (the denominator: 100 for 1:100)."""
        self._d.set_scale(group, scale)
        self._changed()


_builtin_open = open  # noqa: A001 - the module's own open() comes below


def _blk(block):
    return -1 if block is None else int(block)


def _stem(name):
    stem = _os.path.splitext(_os.path.basename(name or ""))[0]
    return stem or "drawing"


def _paper_of_code(code):
    sizes = {0: (1189, 841), 1: (841, 594), 2: (594, 420), 3: (420, 297), 4: (297, 210)}
    if code not in sizes:
        raise ValueError("paper code: give A0-A4 (0-4) or (width, height) in mm")
    return sizes[code]


def _checked(core, name):
    d = Drawing(core, name)
    if core.ok:
        return d
    partial = d if core.opened else None
    raise ReadError(core.failure, core.error, core.detail, partial)


def open(path) -> Drawing:  # noqa: A001 - as ezdxf.readfile, the module's entry
    """Reads a drawing (.jww), figure (.jws) or legacy file (.jwc, .jwk; the
    extension decides) as the command line reads it. Raises ReadError."""
    path = _os.fspath(path)
    return _checked(_core.open(path, path), path)


def loads(data: bytes, kind: str = "jww", name: Optional[str] = None) -> Drawing:
    """Reads a file held in memory; ``kind`` 'jww', 'jws', 'jwc' or 'jwk'.
    ``name`` is the file name text variables such as %f see (default
    'drawing.<kind>'). Raises ReadError."""
    kind = kind.lower().lstrip(".")
    if kind not in _KINDS:
        raise ValueError("kind must be one of " + ", ".join(_KINDS))
    name = name or "drawing." + kind
    with _tempfile.TemporaryDirectory(prefix="zumenscope-") as tmp:
        path = _os.path.join(tmp, _os.path.splitext(_os.path.basename(name))[0] + "." + kind)
        with _builtin_open(path, "wb") as f:
            f.write(bytes(data))
        core = _core.open(path, name)
    return _checked(core, name)


def new() -> Drawing:
    """A new, empty drawing with the window's defaults for a new drawing
    (version 6.00, paper A0, every layer group 1:1); set_header() and
    set_scale() change them."""
    return Drawing(_core.new(), "")
