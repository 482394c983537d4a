#pragma once

#include <QLocale>
#include <QString>

// The language the program speaks: the desktop's (QLocale::system(), which follows LANGUAGE,
// LC_ALL, LC_MESSAGES and LANG) unless CODE (--lang, or the Others tab) names one.
QLocale chosenLocale(const QString& code);

// Installs the program's translation for LOCALE and Qt's own (qtbase_<lang>) on the running
// application, replacing those installed before, and makes LOCALE the default for dates and
// numbers. Without a translation for LOCALE the program speaks English, with its English
// plural forms. Returns the language whose translation was taken ("en" for none).
QString installTranslations(const QLocale& locale);

// The language whose translation installTranslations took last ("en" for none).
QString programLanguage();

// The languages the program has a translation for, as codes ("de", "en", "fr").
QStringList availableLanguages();
