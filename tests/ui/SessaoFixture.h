/*
 * Drives the main window's forms from a test. Each dialog step queues a zero-delay timer and then
 * calls the menu command; the timer fires in the event loop of the open dialog, where the callback
 * fills the fields, confirms, and rejects the dialog if it is still visible so that the command
 * can return. The insertion recipes go through that same path, one dialog per object. Files to
 * open and messages shown pass through the inherited dialogos, which is loaded before a command
 * and read after it.
 */
#pragma once
// The main-window fixture with the steps a person takes through the forms: inserting an object
// through the insert dialog (with the page chosen and filled), transforming the selected line
// through the transformation dialog, answering an open dialog, and reading the messages.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <vector>

#include "GerenteFixture.h"
#include "ui/UInsObj.h"
#include "ui/UTrans.h"

// The values go straight to PageControl1->setCurrentIndex, so their order must match the order of
// the tabs: pagPonto is tab 0 and pagTriangulos is tab 5.
enum Pagina { pagPonto, pagReta, pagWireFrame, pagCurvas, pagSuperficies, pagTriangulos };

// Sets the texts without key events: QLineEdit::setText emits textChanged but not textEdited, and
// a validator does not filter it.
inline void digita(QLineEdit* x, QLineEdit* y, QLineEdit* z, const QString& tx, const QString& ty,
                   const QString& tz) {
    x->setText(tx);
    y->setText(ty);
    z->setText(tz);
}

class SessaoTest : public GerenteTest {
  protected:
    // Runs "Inserir objeto" with the page chosen and filled by preenche, then OK.
    void insere(const QString& nome, Pagina pagina,
                const std::function<void(TIncluirObjeto&)>& preenche) {
        // Queued before the command because Inserir1Click does not return while its dialog is
        // open. The captures are copies, so the callback does not depend on the caller's
        // references.
        QTimer::singleShot(0, &gerente, [this, nome, pagina, preenche] {
            TIncluirObjeto* d = gerente.getIncluirObjeto();
            // A fatal assertion inside the lambda leaves only the lambda; the failure is recorded
            // and control goes back to the dialog's event loop.
            ASSERT_NE(d, nullptr);
            // The page and the name are set before preenche runs, so a recipe starts on its own
            // page and may still change either.
            d->PageControl1->setCurrentIndex(pagina);
            d->NomeObjeto->setText(nome);
            preenche(*d);
            d->OKClick();
            if (d->isVisible()) {  // refused: the messages say why
                // Without this the dialog would stay open after a refusal and Inserir1Click would
                // never return.
                d->reject();
            }
        });
        gerente.Inserir1Click();
    }

    // Runs "Aplicar transformação 2D" on the line selected, filled by preenche.
    void transforma(int linha, const std::function<void(TTransformacao&)>& preenche) {
        seleciona(linha);
        // Runs the context menu's handler after the selection, so the enabled state checked next
        // belongs to the selected line.
        gerente.PopupMenu1Popup();
        // Leaves before the timer is queued, so a disabled command leaves no callback behind to
        // run in a later event loop.
        ASSERT_TRUE(gerente.AplicTrans2D->isEnabled());
        QTimer::singleShot(0, &gerente, [this, preenche] {
            TTransformacao* d = gerente.getTransformacao();
            ASSERT_NE(d, nullptr);
            preenche(*d);
            d->aplicar_transformClick();
            if (d->isVisible()) {
                d->reject();
            }
        });
        gerente.AplicTrans2DClick();
    }

    // The command is a member pointer so that one helper serves the different commands that ask
    // for a file. The path is queued first because the scripted dialog takes it during the call.
    void abre(void (TGerente::*comando)(), const QString& arquivo) {
        dialogos.arquivosParaAbrir.push_back(arquivo);
        (gerente.*comando)();
    }

    QStringList mensagens() {
        QStringList textos;
        for (const auto& m : dialogos.mensagens) {
            textos << m.texto;
        }
        // Emptying the list makes each call report only what was shown since the previous one; a
        // second call in a row returns nothing.
        dialogos.mensagens.clear();
        return textos;
    }

    // A result of 0 means that the whole ladoPadrao by ladoPadrao square is white; a pixel of
    // another colour counts once, whatever the colour.
    int pixelsDiferentesDoBranco() const {
        int n = 0;
        for (int y = 0; y < GeometriaViewport::ladoPadrao; ++y) {
            for (int x = 0; x < GeometriaViewport::ladoPadrao; ++x) {
                n += pixel(x, y) != QColor(Qt::white) ? 1 : 0;
            }
        }
        return n;
    }

    // One object of each kind as a person fills the insert dialog for it, with the kind that the
    // undo menu names.
    struct Insercao {
        QString tipo;
        QString nome;
        Pagina pagina;
        std::function<void(TIncluirObjeto&)> preenche;
    };

    // Gives nine entries, since the curve loop adds three. Those three share the name "curva", so
    // entries are told apart by position and not by name.
    static std::vector<Insercao> insercoes() {
        std::vector<Insercao> lista;
        lista.push_back({"Ponto de Luz", "luz", pagPonto, [](TIncluirObjeto& d) {
                             digita(d.XPonto, d.YPonto, d.ZPonto, "500", "900", "-200");
                             d.CBPontoDeLuz->setChecked(true);
                         }});
        lista.push_back({"Ponto", "ponto", pagPonto, [](TIncluirObjeto& d) {
                             digita(d.XPonto, d.YPonto, d.ZPonto, "500", "500", "0");
                             // The light and the point use the same page and differ by this box,
                             // so the recipe clears it instead of relying on what it held.
                             d.CBPontoDeLuz->setChecked(false);
                         }});
        lista.push_back({"Reta", "reta", pagReta, [](TIncluirObjeto& d) {
                             digita(d.X1Reta, d.Y1Reta, d.Z1Reta, "100", "100", "0");
                             digita(d.X2Reta, d.Y2Reta, d.Z2Reta, "900", "800", "50");
                         }});
        lista.push_back({"WireFrame", "fio", pagWireFrame, [](TIncluirObjeto& d) {
                             for (const char* x : {"200", "800", "500"}) {
                                 // The first character of x picks y, which gives the triangle
                                 // (200, 200), (800, 200), (500, 700).
                                 digita(d.XWF, d.YWF, d.ZWF, x, x[0] == '5' ? "700" : "200", "0");
                                 d.AdicionaPontoWFClick();
                             }
                             // The indices refer to the vertices in the order added above, and the
                             // pairs 0-1, 1-2, 2-0 close the triangle.
                             for (auto [a, b] : {std::pair{0, 1}, {1, 2}, {2, 0}}) {
                                 d.Ponto1->setCurrentIndex(a);
                                 d.Ponto2->setCurrentIndex(b);
                                 d.AdicionaArestaClick();
                             }
                         }});
        // Bézier with 7 points, Hermite with 6, Spline with 5.
        const std::pair<QRadioButton * TIncluirObjeto::*, int> curvas[] = {
            {&TIncluirObjeto::Bezier, 7},
            {&TIncluirObjeto::Hermite, 6},
            {&TIncluirObjeto::Spline, 5}};
        for (auto [tipo, pontos] : curvas) {
            // The button and the count are captured by value because curvas is a local array, gone
            // by the time a recipe runs.
            lista.push_back({"Curva", "curva", pagCurvas, [tipo, pontos](TIncluirObjeto& d) {
                                 (d.*tipo)->setChecked(true);
                                 for (int i = 0; i < pontos; ++i) {
                                     // A zigzag: x grows by 130, y alternates and z grows by 10.
                                     // The seventh Bézier point, i = 6, is (880, 300, 60).
                                     digita(d.XCurva, d.YCurva, d.ZCurva,
                                            QString::number(100 + 130 * i), i % 2 ? "800" : "300",
                                            QString::number(10 * i));
                                     d.AdicionaPontoCurvaClick();
                                 }
                             }});
        }
        lista.push_back({"Superfície", "superficie", pagSuperficies, [](TIncluirObjeto& d) {
                             d.RadioButtonSpline->setChecked(true);
                             d.AdicionarSuperficieClick();  // a grid of two patches
                             QTableWidget* grade = d.StringGrid;
                             // Starts at 1, leaving row 0 and column 0 alone, and reads the sizes
                             // after the surface has been added.
                             for (int l = 1; l < grade->rowCount(); ++l) {
                                 for (int c = 1; c < grade->columnCount(); ++c) {
                                     // The cell is made current first, because AdicionarClick
                                     // takes only the three coordinates from the edits.
                                     grade->setCurrentCell(l, c);
                                     // The last value is 0, 50 or 100, which keeps the surface
                                     // from being flat: row 1, column 2 gives 100 and row 2,
                                     // column 2 gives 50.
                                     digita(d.PontoSuperficieX, d.PontoSuperficieY,
                                            d.PontoSuperficieZ, QString::number(c * 100),
                                            QString::number(l * 100),
                                            QString::number((c * l) % 3 * 50));
                                     d.AdicionarClick();
                                 }
                             }
                         }});
        lista.push_back(
            {"Objeto Triangularizado", "triangulos", pagTriangulos, [](TIncluirObjeto& d) {
                 digita(d.VetorXTriangulo, d.VetorYTriangulo, d.VetorZTriangulo, "0", "0", "-1");
                 QLineEdit* caixas[] = {d.X1Triangulo, d.Y1Triangulo, d.Z1Triangulo,
                                        d.X2Triangulo, d.Y2Triangulo, d.Z2Triangulo,
                                        d.X3Triangulo, d.Y3Triangulo, d.Z3Triangulo};
                 const char* textos[] = {"150", "150", "0", "850", "150", "0", "500", "850", "0"};
                 // Boxes and texts are paired by index, three per vertex: (150, 150, 0), (850,
                 // 150, 0), (500, 850, 0). Both arrays must keep nine entries.
                 for (int i = 0; i < 9; ++i) {
                     caixas[i]->setText(textos[i]);
                 }
                 d.AdicionaTrianguloButtonClick();
                 d.Polimento->setText("5");
             }});
        return lista;
    }

    void insere(const Insercao& insercao) {
        insere(insercao.nome, insercao.pagina, insercao.preenche);
    }

    void insereUmDeCadaTipo() {
        // The loop keeps the returned vector alive until it ends, so the references stay valid. A
        // refused entry does not stop the ones after it.
        for (const Insercao& insercao : insercoes()) {
            insere(insercao);
        }
    }
};
