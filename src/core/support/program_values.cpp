/*
 * Defines the program-wide values declared in program_values.h with their start-up defaults, plus
 * the functions that reset or read them. The job values are thread_local, so each thread starts
 * from the initializers written here and never sees another thread's context. JwDefMojiType starts
 * as a copy of the constant table kDefMojiType, and JwDefMojiTypeInit copies that table back, so
 * changes made at run time can be undone. RefVarLookup reads JwRefSubst and JwRefList, so both
 * must be filled before any text is looked up.
 */
#include "support/program_values.h"

namespace jw {

JwString JwAppPath;
JwString JwTempPath;
JwString JwRefFileName;
std::vector<TStr2List> JwRefList;
bool JwRefSubst = false;
int32_t JwDefaultPenColor = 1;
int32_t JwDefaultPenStyle = 1;
// Each thread gets its own copy of these, starting empty and with both scales at 1.0, until a
// reader on that thread fills them.
thread_local JwString JwFileName;
thread_local JwString JwDrawTime;
thread_local JwString JwMemo;
thread_local JwString JwMemo1;
thread_local JwString JwMemo2;
thread_local double JwPrtScale = 1.0;
thread_local double JwLayerScale = 1.0;
std::time_t JwStartTime = 0;
TgraAttribute* JwGraAttr = nullptr;

// DXF export settings.
thread_local int32_t DxfOutSpace = 0;
thread_local JwString DxfOutAppName;
thread_local double DxfOutPaperX = 0;
thread_local double DxfOutPaperY = 0;
thread_local double ZahyoMinX = 0;
thread_local double ZahyoMinY = 0;
thread_local double ZahyoMaxX = 0;
thread_local double ZahyoMaxY = 0;
thread_local int32_t DxfOutScaleGroup = 0;
thread_local int32_t DxfOutLayerNameType = 0;
thread_local int32_t DxfOutTenType = 0;
thread_local double DxfOutTenRadius = 0;
thread_local int32_t DxfOutMojiStyle = 0;
thread_local bool DxfOutMojiExp1 = false;
thread_local bool DxfOutMojiExp2 = false;
thread_local bool DxfOutJoinLines = false;
thread_local bool DxfOutDimension = false;
thread_local bool DxfOutNoLinkedImages = false;
thread_local double DxfOutPrintX = 0;
thread_local double DxfOutPrintY = 0;
thread_local int32_t DxfOutMainGroup = 0;
double (*JwNowFunc)() = nullptr;
double (*JwFileDateFunc)(const JwString& path) = nullptr;

namespace {

// Default text types 1-10: pen, width, height, spacing (millimetres).
constexpr TJwDefMojiType kDefMojiType[10] = {
    {1, 2.0, 2.0, 0.0}, {1, 2.5, 2.5, 0.5}, {2, 3.0, 3.0, 0.5}, {2, 4.0, 4.0, 0.5}, {3, 5.0, 5.0, 1.0},
    {3, 6.0, 6.0, 1.0}, {4, 7.0, 7.0, 1.0}, {4, 8.0, 8.0, 1.0}, {5, 9.0, 9.0, 1.0}, {5, 10.0, 10.0, 1.0},
};

}  // namespace

// Filled element by element, because a C array cannot be initialized from another array;
// kDefMojiType itself stays untouched so that it can be restored later.
TJwDefMojiType JwDefMojiType[10] = {
    kDefMojiType[0], kDefMojiType[1], kDefMojiType[2], kDefMojiType[3], kDefMojiType[4],
    kDefMojiType[5], kDefMojiType[6], kDefMojiType[7], kDefMojiType[8], kDefMojiType[9],
};
int32_t JwLegacyDefaultColor = 1;
int32_t JwLegacyDefaultLineType = 1;

// Copies all 10 entries back from kDefMojiType. For example, text type 3 (index 2) returns to pen
// 2, 3.0 by 3.0 mm, with 0.5 spacing.
void JwDefMojiTypeInit() {
    for (int i = 0; i < 10; ++i) JwDefMojiType[i] = kDefMojiType[i];
    JwLegacyDefaultColor = 1;
    JwLegacyDefaultLineType = 1;
}

// Resets only these four values; JwDefMojiType, the folders and the thread_local job values keep
// whatever they hold.
void JwGlobalInit() {
    JwDefaultPenColor = 1;
    JwDefaultPenStyle = 1;
    JwRefSubst = false;
    JwRefList.clear();
}

// Text shorter than two characters, or not starting with "%%", is left as it is. The match is on
// the whole string and is case-sensitive, and the first of any duplicate names wins: with the
// entry {"%%A", "x"}, "%%A" becomes "x" but "%%a" stays.
void RefVarLookup(JwString& text) {
    if (!JwRefSubst || text.size() < 2 || text[0] != u'%' || text[1] != u'%') return;
    for (const TStr2List& e : JwRefList) {
        if (e.s1 == text) {
            text = e.s2;
            return;
        }
    }
}

}  // namespace jw
