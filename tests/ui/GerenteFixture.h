#pragma once
// A main window over a scripted Dialogos, shown and active on the offscreen platform, with
// helpers to fill its world and read the window's place, and a fresh folder for its files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "DialogosRoteiro.h"
#include "core/Ulumivar.h"
#include "objects/Ponto.h"
#include "objects/Reta.h"
#include "ui/QuadroViewport.h"
#include "ui/UGer.h"

class GerenteTest : public ::testing::Test {
  protected:
    GerenteTest() : gerente(dialogos) {}

    void mostra() {
        gerente.show();
        QApplication::setActiveWindow(&gerente);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&gerente));
    }

    Lumivar& mundo() { return gerente.getLumivar(); }

    // Adds a point or a line through the display file and lists it, as the insert dialog does.
    void adicionaPonto(const std::string& nome, float x, float y, float z = 0.0f) {
        mundo().adicionaPonto(std::make_unique<Ponto>(nome, x, y, z));
        gerente.atualizaListaObjetos();
    }
    void adicionaReta(const std::string& nome, Tripla a, Tripla b) {
        mundo().adicionaReta(
            std::make_unique<Reta>(nome, std::make_unique<Ponto>("a", a[0], a[1], a[2]),
                                   std::make_unique<Ponto>("b", b[0], b[1], b[2])));
        gerente.atualizaListaObjetos();
    }
    void seleciona(int linha) { gerente.Itens->setCurrentRow(linha); }

    std::vector<QString> linhas() const {
        std::vector<QString> resultado;
        for (int i = 0; i < gerente.Itens->count(); ++i) {
            resultado.push_back(gerente.Itens->item(i)->text());
        }
        return resultado;
    }

    // World coordinates of the centre of the viewing window.
    Tripla centroDaWindow() {
        const auto c = mundo().getWindow().centro();
        return {c->getX(), c->getY(), c->getZ()};
    }

    QColor pixel(int x, int y) const { return QColor(gerente.Viewport->imagem().pixel(x, y)); }

    QString caminho(const QString& nome) const { return pasta.filePath(nome); }

    static QByteArray conteudo(const QString& arquivo) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        return f.readAll();
    }

    QTemporaryDir pasta;
    DialogosRoteiro dialogos;
    TGerente gerente;
};
