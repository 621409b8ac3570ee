#pragma once
// The Brazilian Portuguese translations of Qt's own texts (standard dialogs and buttons), read
// from the folder where the system keeps them.
#include <QString>

class QCoreApplication;

// Installs Qt's pt_BR translations from pasta (by default Qt's translations folder) into the
// application; false when they are not there, and then the program's own dialogs still show
// their Portuguese captions, set one by one.
bool instalaTraducoesDoQt(QCoreApplication& aplicacao, const QString& pasta = QString());
