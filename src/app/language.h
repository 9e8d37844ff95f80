// The language of the window: Japanese (the texts as written in the code) or
// English (translations/zumenscope_en.ts, compiled into the program). The
// user's locale chooses unless --lang or the View menu's choice, kept in the
// settings, says otherwise. Installing a language retranslates every window
// at once (Qt sends each widget a LanguageChange event).
#pragma once

#include <QString>
#include <QStringList>

namespace jw {

// The languages the window speaks, as their codes: "ja", "en".
QStringList JwLanguages();
// The language the locale asks for: "ja" for a Japanese locale, else "en".
QString JwLocaleLanguage();
// The language to start in: requested ("ja" or "en", from --lang) when given,
// else the one chosen in the View menu before (kept in the settings), else
// the locale's.
QString JwStartLanguage(const QString& requested = QString());
// Installs the translation of language (and Qt's own for its dialogs);
// false for a code that is none of JwLanguages().
bool JwSetLanguage(const QString& language);
// The language installed last ("ja" before any).
QString JwCurrentLanguage();

// The settings key of the View menu's choice.
inline constexpr char kLanguageKey[] = "view/language";

}  // namespace jw
