#pragma once
// Dialogos: every modal interaction of the forms (message boxes, open/save/colour dialogs) goes
// through this interface, so the program shows real Qt dialogs and the tests script the answers
// and read the messages.
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// The answers to the question asked before unsaved changes would be lost.
enum class RespostaAlteracoes { salvar, descartar, cancelar };

class Dialogos {
  public:
    virtual ~Dialogos() = default;

    // A modal question with the buttons "Salvar", "Descartar" and "Cancelar" (closing the box
    // or Esc is "Cancelar").
    virtual RespostaAlteracoes perguntaSalvar(QWidget* pai, const QString& texto) = 0;
    // A modal message box with one OK button.
    virtual void mensagem(QWidget* pai, const QString& texto, const QString& titulo) = 0;
    // A modal question with the buttons "Sim" and "Não" (closing the box or Esc is "Não"); true
    // for "Sim".
    virtual bool confirma(QWidget* pai, const QString& texto) = 0;
    // The file chosen in an open dialog, or nothing when cancelled. filtro is "Descrição|*.ext".
    virtual std::optional<QString> abreArquivo(QWidget* pai, const QString& filtro) = 0;
    // The file chosen in a save dialog, or nothing when cancelled. A name typed without an
    // extension gets the one of the filter.
    virtual std::optional<QString> salvaArquivo(QWidget* pai, const QString& filtro,
                                                const QString& nomeInicial) = 0;
    // The colour chosen in a colour dialog opened on inicial, or nothing when cancelled.
    virtual std::optional<QColor> escolheCor(QWidget* pai, const QColor& inicial) = 0;
    // A text typed or picked from itens (the first is proposed) in a small modal question, or
    // nothing when cancelled. The caller checks the text.
    virtual std::optional<QString> escolheTexto(QWidget* pai, const QString& titulo,
                                                const QString& rotulo,
                                                const QStringList& itens) = 0;
};

// The real dialogs of Qt.
class DialogosQt : public Dialogos {
  public:
    RespostaAlteracoes perguntaSalvar(QWidget* pai, const QString& texto) override;
    void mensagem(QWidget* pai, const QString& texto, const QString& titulo) override;
    bool confirma(QWidget* pai, const QString& texto) override;
    std::optional<QString> abreArquivo(QWidget* pai, const QString& filtro) override;
    std::optional<QString> salvaArquivo(QWidget* pai, const QString& filtro,
                                        const QString& nomeInicial) override;
    std::optional<QColor> escolheCor(QWidget* pai, const QColor& inicial) override;
    std::optional<QString> escolheTexto(QWidget* pai, const QString& titulo, const QString& rotulo,
                                        const QStringList& itens) override;
};
