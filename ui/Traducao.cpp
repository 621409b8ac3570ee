/*
 * Loads one Qt translation file and installs it, returning false as soon as either step fails.
 */
#include "ui/Traducao.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

bool instalaTraducoesDoQt(QCoreApplication& aplicacao, const QString& pasta) {
    const QString onde =
        pasta.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : pasta;
    // The translator lives as long as the application that uses it.
    auto traducao = std::make_unique<QTranslator>();
    if (!traducao->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                        QStringLiteral("_"), onde) ||
        !QCoreApplication::installTranslator(traducao.get())) {
        return false;
    }
    // Ownership passes to the application only after both steps succeed; until then the unique_ptr
    // deletes the translator on failure.
    traducao.release()->setParent(&aplicacao);
    return true;
}
