/*
 * Implements the DXF test helpers: splitting written text into code/value groups, cutting out
 * sections, building CR LF text, filling a model with many entity kinds, and running outside
 * programs through the shell. RunEzdxfCheck runs the ezdxf script through RunCommand, and
 * ParseEzdxfReport turns its line-per-fact output into per-file maps. Each report line is filed
 * under the most recent "file" line; lines before any "file" line go under the empty key.
 * FillRichModel adds line types, layers and styles before the blocks and entities that use them.
 */
#include "dxf_test_util.h"

#include <sys/wait.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "support/text_encoding.h"

namespace jw::dxftest {

// Converts the path's narrow string, taken as UTF-8, through FromUtf8.
JwString U(const std::filesystem::path& p) { return FromUtf8(p.string()); }

std::vector<Group> ParseGroups(std::string_view text, bool& ok) {
    ok = true;
    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t e = text.find("\r\n", pos);
        // A final piece without CR LF is dropped and marks the text as malformed.
        if (e == std::string_view::npos) {
            ok = false;
            break;
        }
        const std::string_view line = text.substr(pos, e - pos);
        // A bare CR or LF inside a line also marks the text as malformed, but the line is kept.
        if (line.find('\n') != std::string_view::npos || line.find('\r') != std::string_view::npos) ok = false;
        lines.emplace_back(line);
        pos = e + 2;
    }
    // With an odd count, the unpaired last line is not turned into a group.
    if (lines.size() % 2 != 0) ok = false;
    std::vector<Group> out;
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string& c = lines[i];
        // Leading spaces are removed; an all-space code line is kept whole and then fails the
        // digit test.
        const std::string trimmed =
            c.substr(c.find_first_not_of(' ') == std::string::npos ? 0 : c.find_first_not_of(' '));
        bool digits = !trimmed.empty();
        for (char ch : trimmed) digits = digits && std::isdigit(static_cast<unsigned char>(ch));
        // A valid code line is either exactly three characters, such as "  0", " 10" or "999", or
        // four digits with no spaces, such as "1071". For example, " 1000" (five characters) and
        // "1 0" (not all digits) both fail.
        if (!digits || (c.size() != 3 && !(c.size() == 4 && trimmed.size() == 4))) ok = false;
        // Groups are returned even when ok is false, so a test can still inspect them.
        out.push_back({c, lines[i + 1]});
    }
    return out;
}

std::string SectionText(const std::string& text, std::string_view name) {
    // For name "HEADER" the head is "  2\r\nHEADER\r\n". The first match anywhere in the text is
    // taken.
    const std::string head = "  2\r\n" + std::string(name) + "\r\n";
    const size_t b = text.find(head);
    if (b == std::string::npos) return {};
    const size_t start = b + head.size();
    // If ENDSEC is missing, end is npos and the text runs to the end.
    const size_t end = text.find("  0\r\nENDSEC\r\n", start);
    return text.substr(start, end - start);
}

std::string Crlf(std::string_view lines) {
    // One leading and one trailing LF are dropped, so a raw string can open and close on lines of
    // its own: "\na\nb\n" becomes "a\r\nb\r\n".
    if (!lines.empty() && lines.front() == '\n') lines.remove_prefix(1);
    if (!lines.empty() && lines.back() == '\n') lines.remove_suffix(1);
    std::string out;
    size_t pos = 0;
    // The <= makes empty input yield a single "\r\n".
    while (pos <= lines.size()) {
        size_t e = lines.find('\n', pos);
        if (e == std::string_view::npos) e = lines.size();
        out.append(lines.substr(pos, e - pos));
        out.append("\r\n");
        pos = e + 1;
    }
    return out;
}

// Values are returned in text order; Code() parses each code with std::stoi.
std::vector<std::string> Values(const std::vector<Group>& g, int code) {
    std::vector<std::string> v;
    for (const Group& x : g)
        if (x.Code() == code) v.push_back(x.value);
    return v;
}

void FillRichModel(TDXFmodel& m, const JwString& imageSrc, const JwString& imageDir) {
    m.SetAppName(u"zumenscope test");
    m.SetPap(0, 0, 420, 297, 420, 297);
    m.AddLtype(u"Continuous", u"Solid line", {});
    const double dashed[] = {12.7, -6.35};
    m.AddLtype(u"DASHED", u"Dashed __ __", dashed);
    const double sxf[] = {6, -1.5};
    m.AddLtype(u"SXF_破線", u"02 dashed", sxf);
    m.AddLayer(u"0", 7, 1, 0, true, true);
    m.AddLayer(u"DEFPOINTS", 7, 1, 0, true, false);
    m.AddLayer(u"HOJO", 6, 2, 0, true, false);
    m.AddLayer(u"VP", 7, 1, 0, false, false);
    m.AddLayer(u"壁", 3, 3, 25, true, true);
    m.AddStyle(u"Standard", u"txt", u"extfont2.shx", 0, 1, 0, 2.5, false);
    m.AddStyle(u"Annotative", u"txt.shx", u"extfont2.shx", 0, 1, 0, 2.5, false);
    m.AddStyle(u"MOJI1", u"ＭＳ ゴシック.ttf", u"", 0, 1, 0, 2, false);
    m.AddStyle(u"MOJI1T", u"@ＭＳ ゴシック.ttf", u"", 0, 1, 0, 2, true);

    // Block definitions: a marker, a plain block with every kind it can hold,
    // and a dimension block.
    const int32_t marker = m.AddBlockDef(u"_TRANS_TMARKER_2", -1);
    m.AddBlockArc(marker, 0, 0, -1, -1, -1, 0, 0, 1.25, 1, 0, 0, 0);
    const int32_t blk = m.AddBlockDef(u"部品", 3);
    m.AddBlockLine(blk, 0, 4, 1, 1, 30, 0, 0, 10, 0);
    m.AddBlockArc(blk, 0, 4, 2, 1, 0, 5, 5, 3, 1, 0, 90, 0);
    m.AddBlockArc(blk, 0, 4, 2, 1, 0, 5, 5, 3, 0.5, 0, 0, 30);
    m.AddBlockSolid3(blk, 0, 4, 4, 0, 0, 1, 0, 0, 1);
    m.AddBlockMoji(blk, 0, 4, 5, 2, 0, 0, 0, 0, 10, 0, 2.5, 2.5, 0, 0, u"ＭＳ ゴシック", u"部品名");
    m.AddBlockTen(blk, 0, 4, 1, 0, 0, 1, 1, 0, 1);
    const TDXF_PLinePoint pts[] = {{0, 0, 0}, {10, 0, 1.0}, {10, 10, 0}};
    m.AddBlockPLine(blk, 0, 4, 1, 1, 0, 0.5, 0.5, false, pts);
    // Image entities are added only when imageDir is given; the same test guards the top-level
    // images below.
    if (!imageDir.empty()) m.AddBlockImage(blk, 0, 4, 0, 0, 4, 3, 40, 30, 0, imageSrc);
    m.AddBlockBlock(blk, 0, 4, 1, 1, 0, marker, 2, 2, 0, 1, 1);
    const int32_t dimBlk = m.AddBlockDef(u"*D1", -1);
    m.AddBlockLine(dimBlk, 0, 4, 1, 1, 0, 0, 0, 100, 0);

    // Top level.
    m.AddLine(0, 4, 1, 1, 30, 10, 10, 200, 10);
    m.AddLine(0, 2, 6, 2, 0, 10, 20, 200, 20);
    m.AddArc(0, 4, 2, 1, 0, 100, 100, 20, 1, 0, 360, 0);
    m.AddArc(0, 4, 2, 1, 0, 100, 100, 25, 1, 30, -60, 0);
    m.AddArc(0, 4, 2, 1, 0, 150, 100, 30, 0.5, 0, 360, 20);
    m.AddArc(0, 4, 2, 1, 0, 150, 150, 30, 0.5, 10, 120, 20);
    m.AddTen(0, 4, 1, 0, 0, 50, 50, 0, 1);
    m.AddTen(0, 4, 1, 0, -2, 60, 50, 45, 2);  // marker _TRANS_TMARKER_2
    m.AddTen(0, 4, 1, 0, 5, 70, 50, 0, 1);    // marker block missing: skipped
    m.AddSolid3(0, 4, 4, 0, 0, 10, 0, 0, 10);
    m.AddSolid4(0, 4, 4, 20, 0, 30, 0, 30, 10, 20, 10);
    m.AddMoji(0, 4, 5, 2, 0, 0, 10, 200, 60, 200, 3, 3, 0, 0, u"ＭＳ ゴシック", u"平面図 1:100");
    m.AddMoji(0, 4, 5, 3, 0, 1, 10, 220, 10, 190, 3, 3, 0, 90, u"ＭＳ ゴシック", u"縦書き");
    m.AddMoji(0, 4, 5, 2, 0, 0, 10, 240, 60, 240, 3, 3, 0, 0, u"", u"   ");  // skipped
    if (!imageDir.empty()) {
        m.AddFList(imageSrc, imageDir, 4, 3, 40, 30, 0);
        m.AddImage(0, 4, 300, 200, 4, 3, 40, 30, 15, imageSrc);
        m.AddImage(0, 4, 300, 250, 4, 3, 40, 30, 0, u"unregistered.png");  // skipped
    }
    m.AddPLine(0, 4, 1, 1, 0, 0, 0, true, pts);
    TDXF_Dimension d;
    d.lay = 4;
    d.col = 1;
    d.bln = dimBlk;
    d.stp = 32;
    d.x0 = 100, d.y0 = 0, d.x1 = 50, d.y1 = 5;
    d.fl3 = d.fl4 = true;
    d.x4 = 100;
    d.str = u"100";
    d.sst = u"ISO-25";
    m.AddDim(d);
    m.AddBlock(0, 4, 1, 1, 0, blk, 250, 100, 30, 2, 1);
    m.AddBlock(0, 4, 1, 1, 0, -1, 250, 100, 30, 2, 1);  // no block: skipped
    m.AddLine(1, 4, 1, 1, 0, 0, 0, 10, 10);             // first paper space
    m.AddLine(2, 4, 1, 1, 0, 0, 0, 20, 20);             // second paper space
}

int RunCommand(const std::string& cmd, std::string& out) {
    out.clear();
    // popen captures only standard output; callers append 2>&1 to get error text as well.
    FILE* f = ::popen(cmd.c_str(), "r");
    if (f == nullptr) return -1;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    const int status = ::pclose(f);
    // Returns -1 when popen fails or the child did not exit normally, for example when it was
    // killed by a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::filesystem::path FreshDir(const std::filesystem::path& dir) {
    // The std::filesystem overloads without an error_code throw on failure.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

int RunEzdxfCheck(const std::string& files, std::string& out) {
    const std::string script = std::string(ZS_SOURCE_DIR) + "/tests/dxf/ezdxf_check.py";
    // files is appended unchanged, so each path must already be quoted and preceded by a space.
    return RunCommand("/usr/bin/python3 '" + script + "'" + files + " 2>&1", out);
}

EzdxfReport ParseEzdxfReport(const std::string& out) {
    EzdxfReport r;
    std::string current;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        // The key is the first word and rest is everything after the first space, or empty when
        // there is no space.
        const size_t sp = line.find(' ');
        const std::string key = line.substr(0, sp);
        const std::string rest = sp == std::string::npos ? "" : line.substr(sp + 1);
        if (key == "file") {
            current = rest;
        } else if (key == "error") {
            r.errors[current].push_back(rest);
        } else if (key == "fix") {
            r.fixes[current].push_back(rest);
        } else if (key == "dimension") {
            std::istringstream fields(rest);
            EzdxfDimension d;
            std::string found, measurement;
            // Fields are block name, a word that is "found" or something else, the type number,
            // and the measurement.
            fields >> d.block >> found >> d.type >> measurement;
            d.found = found == "found";
            // "none" gives NaN; any other text must parse as a number, or std::stod throws.
            d.measurement = measurement == "none" ? std::nan("") : std::stod(measurement);
            r.dimensions[current].push_back(d);
        } else if (key == "layout" || key == "block" || key == "viewports") {
            // Names may contain spaces, so the split is at the last space: "layout Layout 1 3"
            // gives key "layout:Layout 1" and value "3".
            const size_t last = rest.rfind(' ');
            r.facts[current][key + ":" + rest.substr(0, last)] = rest.substr(last + 1);
        } else {
            // Any other key keeps the whole rest of the line, e.g. "types LINE LINE ..." is stored
            // as facts["types"].
            r.facts[current][key] = rest;
        }
    }
    return r;
}

}  // namespace jw::dxftest
