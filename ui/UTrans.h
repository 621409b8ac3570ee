#pragma once
// TTransformacao ("Transformações"): the modal dialog that translates, scales and rotates one
// object about its own centre. Each group ("Transladar", "Escalonar", "Rotacionar") gives a triple
// only while its "Ativa" box is ticked; "Aplicar Transformações" is enabled only while at least
// one box is. Every showing starts from 0,0,0 / 1,1,1 / 0,0,0 with the boxes clear. Applying
// hands the triples (absent for a clear group) to the action given at construction and closes
// the dialog; "Cancelar" closes it and changes nothing. The nine boxes check their number when
// left.
#include <QDialog>
#include <functional>

#include "base/Tripla.h"
#include "ui/Dialogos.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TTransformacao : public QDialog {
  public:
    using Aplicacao =
        std::function<void(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                           const TriplaOpcional& rotacao)>;

    TTransformacao(QWidget* dono, Dialogos& dialogos, Aplicacao aplica);

    // Handlers, under the names of the form's events.
    void FormShow();
    void ativa_transClick() { atualizaAplicar(); }
    void ativa_escClick() { atualizaAplicar(); }
    void ativa_rotClick() { atualizaAplicar(); }
    void ponto_xExit(QLineEdit& campo);
    void aplicar_transformClick();
    void cancelarClick();

    // The controls.
    QGroupBox* Transladar;
    QCheckBox* ativa_trans;
    QLabel* Label1;
    QLineEdit* ponto_x;
    QLabel* Label2;
    QLineEdit* ponto_y;
    QLabel* Label6;
    QLineEdit* ponto_z;
    QGroupBox* Escalonar;
    QCheckBox* ativa_esc;
    QLabel* Label3;
    QLineEdit* escala_x;
    QLabel* Label5;
    QLineEdit* escala_y;
    QLabel* Label9;
    QLineEdit* escala_z;
    QGroupBox* Rotacionar;
    QCheckBox* ativa_rot;
    QLabel* Label4;
    QLineEdit* angulo_x;
    QLabel* Label7;
    QLineEdit* angulo_y;
    QLabel* Label8;
    QLineEdit* angulo_z;
    QPushButton* aplicar_transform;
    QPushButton* cancelar;

  protected:
    void showEvent(QShowEvent* evento) override;
    // Enter presses "Aplicar Transformações", Esc presses "Cancelar".
    void keyPressEvent(QKeyEvent* evento) override;

  private:
    // Moves each number box right of its caption when the caption's font makes it wider.
    void afastaDosRotulos();
    void criaTransladar();
    void criaEscalonar();
    void criaRotacionar();
    void criaBotoes();
    QLineEdit* criaCampo(QWidget* pai, int esquerda, int topo, int largura);
    void atualizaAplicar();
    static TriplaOpcional triplaSe(const QCheckBox& ativa, const QLineEdit& x, const QLineEdit& y,
                                   const QLineEdit& z);

    Dialogos& dialogos;
    Aplicacao aplica;
};
