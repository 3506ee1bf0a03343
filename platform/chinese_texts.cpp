/*
 * Switches Qt's default locale to Chinese (China) and installs Qt's own Chinese catalogues from
 * Qt's translations folder, one translator per catalogue.
 */
#include "chinese_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kelvarin::platform {

void SpeakChinese(QCoreApplication& application)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : {"qtbase_zh_CN", "qtwebengine_zh_CN"}) {
        // Parented to the application, so an installed translator lives as long as it does; a
        // translator whose catalogue fails to load is deleted.
        auto* translator = new QTranslator(&application);
        if (translator->load(QString::fromLatin1(catalogue), folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

}  // namespace kelvarin::platform
