/*
 * Picks a locale, loads the program's and Qt's translators for it, and keeps at most one of each
 * installed. installTranslations does the work and records the language actually loaded, which
 * programLanguage then reports. The program's texts come from embedded resources, Qt's from its
 * own installation.
 */
#include "translations/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

const QString embedded = QStringLiteral(":/i18n");

// Owned by the application object, so that they live as long as the texts they serve.
QPointer<QTranslator> programTranslator;
QPointer<QTranslator> qtTranslator;
QString installedLanguage = QStringLiteral("en");

// Takes the old translator out of use before deleting it; a null NEXT just empties the slot.
void replace(QPointer<QTranslator>& slot, QTranslator* next) {
    if (slot) {
        QCoreApplication::removeTranslator(slot);
        delete slot;
    }
    slot = next;
    if (next)
        QCoreApplication::installTranslator(next);
}

} // namespace

QLocale chosenLocale(const QString& code) {
    if (code.trimmed().isEmpty())
        return QLocale::system();
    return QLocale(code.trimmed());
}

QString installTranslations(const QLocale& locale) {
    QLocale::setDefault(locale);
    auto* program = new QTranslator(QCoreApplication::instance());
    // Tried in the order of the locale's languages (LANGUAGE may name several).
    if (!program->load(locale, QStringLiteral("velmora"), QStringLiteral("_"), embedded))
        (void)program->load(QStringLiteral("velmora_en"), embedded);
    // Taken from the loaded file, not from LOCALE, and cut at the first underscore: "pt_BR" gives
    // "pt".
    const QString language = program->language().section(QLatin1Char('_'), 0, 0);
    replace(programTranslator, program);

    auto* qt = new QTranslator(QCoreApplication::instance());
    if (language != QLatin1String("en") &&
        qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        replace(qtTranslator, qt);
    } else {
        // The slot is emptied too, so that Qt's texts do not stay in the language used before.
        delete qt;
        replace(qtTranslator, nullptr);
    }
    installedLanguage = language.isEmpty() ? QStringLiteral("en") : language;
    return installedLanguage;
}

QString programLanguage() {
    return installedLanguage;
}

QStringList availableLanguages() {
    QStringList codes;
    const QStringList files =
        QDir(embedded).entryList({QStringLiteral("velmora_*.qm")}, QDir::Files, QDir::Name);
    // "velmora_" has 8 characters and ".qm" 3, so "velmora_de.qm" (13) yields 13 - 11 = 2
    // characters from position 8: "de".
    for (const QString& file : files)
        codes << file.mid(8, file.size() - 11);
    return codes;
}
