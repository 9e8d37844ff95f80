/*
 * Helpers shared by the command-line commands. They check inputs before reading, validate numeric
 * options, and compare paths. They also write errors and a progress line with control characters
 * made harmless, and track which outputs are claimed. A private temp folder is made on first use
 * for a drawing's images and removed by its destructor. ReadDrawingForExport chains the checks:
 * kind, FileProblem, same path as the output, then the read with the images bound to that folder.
 * A JWS figure is then converted into the drawing model.
 */
#include "cli_support.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <system_error>

#include "model/jw_data.h"
#include "support/jw_settings.h"
#include "support/paths.h"
#include "support/program_values.h"
#include "support/text_encoding.h"

namespace jw::cli {

JwString PathText(std::string_view path) { return FromNativeBytes(path); }

std::optional<std::string> FileProblem(std::string_view path) {
    std::error_code ec;
    const auto st = std::filesystem::status(std::filesystem::path(path), ec);
    // A missing path also sets ec, so not_found is tested first to give the plain message instead
    // of the system's.
    if (st.type() == std::filesystem::file_type::not_found) return "no such file";
    if (ec) return ec.message();
    if (st.type() == std::filesystem::file_type::directory) return "is a directory";
    const JwString name = PathText(path);
    if (std::string kind = SignatureProblem(FileKindOf(name), name); !kind.empty()) return kind;
    return std::nullopt;
}

namespace {

// A limit as the user would write it: "2400", "0.5", "1e+06".
std::string LimitText(double v) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return std::string(buf, end);
}

}  // namespace

CLI::Validator NumberRange(double min, double max, std::string range, bool aboveMin) {
    if (range.empty())
        range = aboveMin ? "more than " + LimitText(min) + ", up to " + LimitText(max)
                         : LimitText(min) + " to " + LimitText(max);
    auto check = [min, max, range, aboveMin](std::string& input) -> std::string {
        double v = 0;
        const char* first = input.data();
        const char* last = first + input.size();
        // std::from_chars rejects a leading '+', so it is skipped here to accept "+5". A trailing
        // remainder ("12px" stops at 'p') or an infinite value falls to "not a number".
        if (first != last && *first == '+') ++first;
        const auto [end, ec] = std::from_chars(first, last, v);
        if (ec != std::errc() || end != last || !std::isfinite(v)) return input + " is not a number: give " + range;
        // With aboveMin, the minimum itself is rejected: for min 0, "0" fails and "0.001" passes.
        if ((aboveMin ? v <= min : v < min) || v > max) return input + " is out of range: give " + range;
        return {};
    };
    return CLI::Validator(check, range, "RANGE");
}

bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b) {
    // Two names of one existing file (a link, a hard link, another spelling)
    // are the same device and inode.
    std::error_code ec;
    // equivalent reports an error when either path does not exist yet, as with an output not yet
    // written; the weakly_canonical comparison then covers those.
    if (std::filesystem::equivalent(a, b, ec) && !ec) return true;
    std::error_code e1, e2;
    const auto ca = std::filesystem::weakly_canonical(a, e1), cb = std::filesystem::weakly_canonical(b, e2);
    // If either path cannot be canonicalised, the two are treated as different.
    return !e1 && !e2 && ca == cb;
}

void JwCommandStart() {
    JwAppPath = ProgramFolder();
    JwStartValues(DefaultJwwPath());
}

bool ReadDrawingForExport(const std::string& in, const std::filesystem::path& out, PrivateTempFolder& images,
                          TJwFileModels& models, const char* what, std::string& error,
                          std::vector<std::string>& imageErrors) {
    const JwFileKind kind = FileKindOf(PathText(in));
    // Legacy JWC/JWK files get their own message naming what the command does, through what.
    if (kind != JwFileKind::Jww && kind != JwFileKind::Jws) {
        error = kind == JwFileKind::Unsupported
                    ? std::string(kUnsupportedFileType)
                    : std::string("a legacy JWC/JWK file cannot be ") + what + " (only .jww and .jws)";
        return false;
    }
    if (auto problem = FileProblem(in)) {
        error = *problem;
        return false;
    }
    if (SamePath(in, out)) {
        error = "the output would replace the input";
        return false;
    }
    TJwwData& dwg = models.Jww();
    // These are set on the model before ReadJwFile; the folder maker creates the temp folder only
    // when it is first called.
    dwg.BindImageExp = true;
    dwg.BindImageExr = true;
    dwg.BindImageFolderMake = images.ImageFolderMaker();
    const TJwFileRead read = ReadJwFile(kind, PathText(in), models);
    if (!read.ok) {
        error = "read failed: " + ReadFailureText(read) + "; nothing written";
        return false;
    }
    imageErrors = read.imageErrors;
    if (kind == JwFileKind::Jws) {
        JwsAsDrawing(*models.JWS, dwg);
        // The maker is set again after JwsAsDrawing has filled dwg from the figure.
        dwg.BindImageFolderMake = images.ImageFolderMaker();
    }
    return true;
}

void Complain(Console& io, std::string_view subject, std::string_view message) {
    io.out.flush();  // keeps the order of both streams on a shared terminal
    // Names and drawing texts inside a message never act on the terminal.
    io.err << kProgramName << ": " << EscapeControls(subject) << ": " << EscapeControls(message) << '\n';
    io.err.flush();
}

bool MakeOutputFolder(Console& io, const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(dir), ec);
    // An existing folder passes even when create_directories reported an error; ec's text is added
    // only when it holds one.
    if (std::filesystem::is_directory(std::filesystem::path(dir))) return true;
    Complain(io, dir, "cannot create the output folder" + (ec ? ": " + ec.message() : std::string()));
    return false;
}

std::string OutputClaims::Claim(const std::filesystem::path& out) {
    std::error_code ec;
    // Canonical keys make "o/./x.dxf" and "o/x.dxf" one claim; when canonicalising fails, the path
    // as given is the key.
    const std::filesystem::path key = std::filesystem::weakly_canonical(out, ec);
    if (taken_.insert(ec ? out : key).second) return {};
    return "output " + out.string() + " was already written by an earlier input; skipped";
}

std::string ReportLineUtf8(std::u16string_view line) {
    JwString text;
    text.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        const char16_t c = line[i];
        // CRLF and a lone CR both become one LF: "a\r\nb" and "a\rb" both give "a\nb".
        if (c == u'\r') {
            text += u'\n';
            if (i + 1 < line.size() && line[i + 1] == u'\n') ++i;
        } else if (c == u'\n' || c == u'\t') {
            text += c;
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            // Control characters from a file never reach the terminal, where
            // they could act as escape sequences.
            text += u'\uFFFD';
        } else {
            text += c;
        }
    }
    return ToUtf8(text);
}

namespace {

// Columns a code point takes on a terminal: 2 for the East Asian wide and
// full-width ranges, 1 otherwise (control characters do not occur in names
// shown here; they are replaced before).
int CodePointColumns(char32_t c) {
    // A lone surrogate reaches here unpaired and counts as one column.
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
        (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
        (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000)
        return 2;
    return 1;
}

// text cut so that it takes at most columns terminal columns; control
// characters (a hostile file name) become "?".
std::string FitColumns(std::u16string_view text, int columns) {
    std::u16string kept;
    int used = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        size_t units = 1;
        // A valid pair is joined: 0xD840 0xDC00 gives 0x10000 + (0x40 << 10) = 0x20000, which
        // takes two columns.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            units = 2;
        }
        const int w = CodePointColumns(c);
        // Cutting stops at the first character that does not fit, so a wide character is left out
        // whole.
        if (used + w > columns) break;
        used += w;
        if (c < 0x20 || c == 0x7F)
            kept += u'?';
        else
            kept.append(text.substr(i, units));
        // Skips the low surrogate already taken with its pair.
        i += units - 1;
    }
    return ToUtf8(kept);
}

}  // namespace

// A progress line is shown only with progress enabled and more than one file.
ProgressLine::ProgressLine(Console& io, size_t total) : io_(io), total_(total), enabled_(io.progress && total > 1) {}

ProgressLine::~ProgressLine() { Clear(); }

void ProgressLine::Show(size_t index, std::string_view path) {
    if (!enabled_) return;
    const std::string head = "[" + std::to_string(index) + "/" + std::to_string(total_) + "] ";
    const std::filesystem::path p{std::string(path)};
    // One column is kept free so the line never reaches the last column. With 80 columns and the
    // head "[3/12] " (7 characters), the name gets 72.
    const int room = io_.columns - 1 - static_cast<int>(head.size());
    const std::string name = room > 0 ? FitColumns(FromNativePath(p.filename()), room) : std::string();
    // Standard output is flushed first so its lines are not broken by the progress text on a
    // shared terminal.
    io_.out.flush();
    // Carriage return, the text, then erase the rest of the old line.
    io_.err << '\r' << head << name << "\x1b[K";
    io_.err.flush();
    shown_ = true;
}

void ProgressLine::Clear() {
    if (!shown_) return;
    io_.out.flush();
    io_.err << "\r\x1b[K";
    io_.err.flush();
    shown_ = false;
}

const std::filesystem::path& PrivateTempFolder::Make() {
    // A failed attempt leaves path_ empty, so every later call tries again and refreshes error_.
    if (path_.empty()) path_ = MakePrivateTempFolder(error_);
    return path_;
}

std::function<JwString(std::string&)> PrivateTempFolder::ImageFolderMaker() {
    return [this](std::string& error) {
        const std::filesystem::path& p = Make();
        // The last creation error is copied out on each call; a missing folder yields an empty
        // path.
        error = error_;
        return p.empty() ? JwString() : AddPathDelim(FromNativePath(p));
    };
}

PrivateTempFolder::~PrivateTempFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);  // never follows links out of the folder
}

}  // namespace jw::cli
