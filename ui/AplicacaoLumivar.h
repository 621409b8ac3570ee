#pragma once
// AplicacaoLumivar: the program's QApplication. An event handler that runs out of memory
// (std::bad_alloc from a command that has no refusal of its own) does not end the program:
// the event is dropped and aoFaltarMemoria says so, so the world and its unsaved changes stay.
#include <QApplication>
#include <functional>

class AplicacaoLumivar : public QApplication {
  public:
    AplicacaoLumivar(int& argc, char** argv) : QApplication(argc, argv) {}

    void setAoFaltarMemoria(std::function<void()> f) { aoFaltarMemoria = std::move(f); }
    bool notify(QObject* destino, QEvent* evento) override;

  private:
    std::function<void()> aoFaltarMemoria;
};
