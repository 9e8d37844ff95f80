/*
 * Opens a drawing or figure file by kind. OpenJwFile takes the kind from the file name, ReadJwFile
 * picks that kind's model slot in TJwFileModels, and Read creates the model if the slot is empty,
 * calls its FileIn and gathers the error text. SignatureProblem compares the file's first bytes
 * with the kind's signature; an empty answer means nothing was found wrong, or the kind has no
 * check. ReadFailureText joins the error and its detail for display.
 */
#include "files/open_file.h"

#include <algorithm>
#include <string_view>

#include "jww/archive.h"
#include "support/file_io.h"

namespace jw {

namespace {

// A model already in the slot is reused for the new read; one is created only when the slot is
// null.
template <class Model>
TJwFileRead Read(JwFileKind kind, std::unique_ptr<Model>& model, const JwString& FName) {
    if (!model) model = std::make_unique<Model>();
    TJwFileRead r;
    r.kind = kind;
    r.ok = model->FileIn(FName);
    // An empty LastError is replaced, so a failed read always carries some error text.
    if (!r.ok) r.error = model->LastError.empty() ? std::string("read failed") : model->LastError;
    // Only models that have LastErrorDetail pass on a detail and their BindImageErrors; the image
    // errors are copied even when the read succeeded.
    if constexpr (requires { model->LastErrorDetail; }) {
        if (!r.ok) r.detail = model->LastErrorDetail;
        r.imageErrors = model->BindImageErrors;
    }
    return r;
}

}  // namespace

std::string ReadFailureText(const TJwFileRead& read) {
    return read.detail.empty() ? read.error : read.error + ": " + read.detail;
}

std::string SignatureProblem(JwFileKind kind, const JwString& FName) {
    FileBytes head;
    bool whole = false;
    std::string error;
    // Whether the file begins with sig, whose characters are all ASCII.
    auto begins = [&](auto sig) {
        // When the start cannot be read, there is no signature problem to report; the later read
        // reports the cause instead.
        if (!ReadFileStart(FName, sig.size(), head, whole, error)) return true;  // the read says why
        // A file shorter than the signature never matches. char16_t identifiers are compared unit
        // by unit with single bytes.
        return head.size == sig.size() && std::equal(sig.begin(), sig.end(), head.data.get(),
                                                     [](auto c, uint8_t b) { return static_cast<unsigned>(c) == b; });
    };
    switch (kind) {
        case JwFileKind::Jww: return begins(kJwwSignature) ? "" : "not a JWW drawing";
        case JwFileKind::Jws: return begins(kJwsSignature) ? "" : "not a JWS figure";
        case JwFileKind::Jwc: return begins(std::u16string_view(kJwcIdent)) ? "" : "not a JWC drawing";
        case JwFileKind::Jwk: return begins(std::u16string_view(kJwkIdent)) ? "" : "not a JWK figure";
        case JwFileKind::Unsupported: break;
    }
    // Unsupported kinds get no signature problem here; ReadJwFile reports them.
    return {};
}

// Creates the drawing model on first use, in the same slot that Read fills for Jww files.
TJwwData& TJwFileModels::Jww() {
    if (!JWW1) JWW1 = std::make_unique<TJwwData>();
    return *JWW1;
}

TJwFileRead ReadJwFile(JwFileKind kind, const JwString& FName, TJwFileModels& models) {
    switch (kind) {
        case JwFileKind::Jww: return Read(kind, models.JWW1, FName);
        case JwFileKind::Jws: return Read(kind, models.JWS, FName);
        case JwFileKind::Jwc: return Read(kind, models.JWC, FName);
        case JwFileKind::Jwk: return Read(kind, models.JWK, FName);
        case JwFileKind::Unsupported: break;
    }
    // No model is created or touched; only the error is set.
    TJwFileRead r;
    r.error = kUnsupportedFileType;
    return r;
}

TJwFileRead OpenJwFile(const JwString& FName, TJwFileModels& models) {
    return ReadJwFile(FileKindOf(FName), FName, models);
}

}  // namespace jw
