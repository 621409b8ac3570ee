#pragma once
// The number boxes of the forms. verificaCampoReal is the check made when the user leaves a box:
// a text that is not a real number ("." as the decimal separator) shows "Digite apenas valores
// reais - Ex: 150.25" (caption "ATENÇÃO", owned by dono), sets the box to "0" and gives it the
// focus again. AoSairDoCampo calls an action whenever the keyboard focus leaves a box for
// another control (switching to another window is not leaving the box); the action runs from
// the event loop right after the focus has moved.
#include <QObject>
#include <functional>

#include "ui/Dialogos.h"

class QLineEdit;

// true when the text of campo was a real number.
bool verificaCampoReal(QLineEdit& campo, Dialogos& dialogos, QWidget* dono);

// The leading number of the box's text as a float (0 when it does not start with a number).
float leCampoReal(const QLineEdit& campo);

class AoSairDoCampo : public QObject {
  public:
    // Installs itself on campo, which owns it.
    AoSairDoCampo(QLineEdit& campo, std::function<void()> acao);

    bool eventFilter(QObject* alvo, QEvent* evento) override;

  private:
    std::function<void()> acao;
};
