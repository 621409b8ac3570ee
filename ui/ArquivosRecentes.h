#pragma once
// ArquivosRecentes: the last files the user opened, loaded as a scene, imported or saved (world
// files, scene descriptions, meshes), newest first, at most `maximo` of them, each once (by its
// absolute path). They are kept between runs in the application's QSettings under "recentes".
#include <QString>
#include <QStringList>

class ArquivosRecentes {
  public:
    static constexpr int maximo = 8;

    // The list as the settings keep it now.
    QStringList lista() const;
    // Puts arquivo first (taking it out of where it stood), drops the oldest past maximo.
    void lembra(const QString& arquivo);
};
