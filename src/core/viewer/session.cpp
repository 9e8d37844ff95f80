/*
 * Runs a viewer session: Start chooses the program folder and a temporary folder, then builds the
 * drawing data holders through JwInit, and Close tears them down through JwFine and removes the
 * temporary folder. Each file read calls JwFine then JwInit, so nothing from an earlier file
 * survives, and keeps the reader's result in LastRead. The destructor closes only a started
 * session.
 */
#include "viewer/session.h"

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "support/jw_settings.h"
#include "support/paths.h"
#include "support/program_values.h"

namespace jw {

namespace {

// Both write and search permission are needed to create files inside the folder.
bool FolderWritable(const JwString& folder) { return ::access(NativePath(folder).c_str(), W_OK | X_OK) == 0; }

}  // namespace

TJwSession::~TJwSession() {
    if (started_) Close();
}

void TJwSession::Start(const JwString& appFolder) {
    JwAppPath = AddPathDelim(appFolder.empty() ? ProgramFolder() : appFolder);
    JwTempPath = JwAppPath + u"TEMP" + PathDelimChar();
    // When no private folder can be made (empty path), JwTempPath stays the TEMP folder under the
    // program folder.
    if (!FolderCreate(JwTempPath) || !FolderWritable(JwTempPath)) {
        std::string error;
        const std::filesystem::path priv = MakePrivateTempFolder(error);
        if (!priv.empty()) JwTempPath = AddPathDelim(FromNativePath(priv));
    }
    JwwPath = DefaultJwwPath();
    JwInit();
    started_ = true;
}

void TJwSession::Close() {
    JwFine();
    FolderRemove(JwTempPath);
    started_ = false;
}

void TJwSession::JwInit() {
    JwStartValues(JwwPath);
    JWW1 = std::make_unique<TJwwData>();
    JWC = std::make_unique<TJwcData>();
    JWK = std::make_unique<TJwkData>();
    JWS = std::make_unique<TJwsData>();
    GraAttr = std::make_unique<TgraAttribute>();
    JwGraAttrSetup(*GraAttr);
    // JwGraAttr borrows the object GraAttr owns, so JwFine clears it before resetting GraAttr.
    JwGraAttr = GraAttr.get();
    JwFileName.clear();
    JwDrawTime.clear();
    JwMemo.clear();
    JwMemo1.clear();
    JwMemo2.clear();
    JwLayerScale = 1.0;
    JwPrtScale = 1.0;
    JwStartTime = std::time(nullptr);
    JWW1->BindImageExp = true;
    JWW1->BindImageExr = true;
    JWW1->BindImageFolder = JwTempPath;
    JWS->BindImageExp = false;
    JWS->BindImageExr = false;
    JWS->BindImageFolder = JwTempPath;
}

void TJwSession::JwFine() {
    JwRefList.clear();
    JwGraAttr = nullptr;
    GraAttr.reset();
    // The bound image files are deleted while JWW1 still exists to name them.
    if (JWW1) JwwDataFree(*JWW1);
    JWW1.reset();
    JWC.reset();
    JWK.reset();
    JWS.reset();
}

void TJwSession::JwwDataFree(TJwwData& jw) {
    jw.BindImageDeleteGzFile();
    jw.BindImageDeleteNonGzFile();
    jw.DataFree();
    jw.BindImageInit();
}

bool TJwSession::FileInput(JwFileKind kind, const JwString& FName) {
    JwFine();
    JwInit();
    LastRead = ReadJwFile(kind, FName, *this);
    return LastRead.ok;
}

bool TJwSession::JwwFileInput(const JwString& FName) { return FileInput(JwFileKind::Jww, FName); }

bool TJwSession::JwsFileInput(const JwString& FName) { return FileInput(JwFileKind::Jws, FName); }

}  // namespace jw
