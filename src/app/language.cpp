/*
 * Keeps the program's language and installs the Qt translators for it. Japanese needs no program
 * translation, while other languages load one from the resources; Qt's own qtbase texts are loaded
 * for every language. Each switch removes and deletes the old translators first and leaves a
 * pointer null when its load fails.
 */
#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

namespace jw {

namespace {

QString gLanguage = QStringLiteral("ja");
QTranslator* gOwn = nullptr;  // the program's translation, when not Japanese
QTranslator* gQt = nullptr;   // Qt's own texts (standard dialogs)

void Remove(QTranslator*& t) {
    if (t == nullptr) return;
    QCoreApplication::removeTranslator(t);
    delete t;
    t = nullptr;
}

}  // namespace

QStringList JwLanguages() { return {QStringLiteral("ja"), QStringLiteral("en")}; }

QString JwLocaleLanguage() {
    return QLocale().language() == QLocale::Japanese ? QStringLiteral("ja") : QStringLiteral("en");
}

// A valid request wins, then a valid kept setting, then the system locale, so an unknown kept
// value falls through to the locale.
QString JwStartLanguage(const QString& requested) {
    if (JwLanguages().contains(requested)) return requested;
    const QString chosen = QSettings().value(QLatin1String(kLanguageKey)).toString();
    if (JwLanguages().contains(chosen)) return chosen;
    return JwLocaleLanguage();
}

bool JwSetLanguage(const QString& language) {
    if (!JwLanguages().contains(language) || QCoreApplication::instance() == nullptr) return false;
    Remove(gOwn);
    Remove(gQt);
    if (language != QStringLiteral("ja")) {
        gOwn = new QTranslator;
        if (gOwn->load(QStringLiteral(":/i18n/zumenscope_%1.qm").arg(language))) {
            QCoreApplication::installTranslator(gOwn);
        } else {
            delete gOwn;
            gOwn = nullptr;
        }
    }
    gQt = new QTranslator;
    if (gQt->load(QLocale(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(gQt);
    } else {
        delete gQt;
        gQt = nullptr;
    }
    // The language is recorded even when a translation failed to load, and the program's texts
    // then stay in Japanese.
    gLanguage = language;
    // Installing and removing translators posts a LanguageChange to every
    // window, which retranslates when the event loop next runs.
    return true;
}

QString JwCurrentLanguage() { return gLanguage; }

}  // namespace jw
