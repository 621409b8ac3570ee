#pragma once
// A scripted Dialogos for the form tests: it records every message box (text, caption, owner)
// and answers the open, save and colour dialogs from queues filled by the test; an empty queue
// answers "cancelled". It also records the filter each file dialog was opened with, and every
// question about unsaved changes, answered from its own queue ("Cancelar" when it is empty).
#include <deque>
#include <vector>

#include "ui/Dialogos.h"

struct Mensagem {
    QString texto;
    QString titulo;
    QWidget* pai;
};

class DialogosRoteiro : public Dialogos {
  public:
    RespostaAlteracoes perguntaSalvar(QWidget*, const QString& texto) override {
        perguntas.push_back(texto);
        if (respostas.empty()) {
            return RespostaAlteracoes::cancelar;
        }
        const RespostaAlteracoes resposta = respostas.front();
        respostas.pop_front();
        return resposta;
    }
    void mensagem(QWidget* pai, const QString& texto, const QString& titulo) override {
        mensagens.push_back({texto, titulo, pai});
    }
    // Answered from confirmacoes ("Não" when it is empty).
    bool confirma(QWidget*, const QString& texto) override {
        perguntasSimNao.push_back(texto);
        if (confirmacoes.empty()) {
            return false;
        }
        const bool resposta = confirmacoes.front();
        confirmacoes.pop_front();
        return resposta;
    }
    std::optional<QString> abreArquivo(QWidget*, const QString& filtro) override {
        filtros.push_back(filtro);
        return proximo(arquivosParaAbrir);
    }
    std::optional<QString> salvaArquivo(QWidget*, const QString& filtro, const QString&) override {
        filtros.push_back(filtro);
        ++dialogosDeSalvar;
        return proximo(arquivosParaSalvar);
    }
    std::optional<QColor> escolheCor(QWidget*, const QColor& inicial) override {
        coresIniciais.push_back(inicial);
        return proximo(cores);
    }
    std::optional<QString> escolheTexto(QWidget*, const QString&, const QString&,
                                        const QStringList& itens) override {
        itensOferecidos.push_back(itens);
        return proximo(textos);
    }

    std::vector<Mensagem> mensagens;
    std::vector<QString> perguntas;
    std::vector<QString> perguntasSimNao;
    std::deque<bool> confirmacoes;
    std::deque<RespostaAlteracoes> respostas;
    std::vector<QString> filtros;
    std::vector<QColor> coresIniciais;
    int dialogosDeSalvar = 0;
    std::deque<std::optional<QString>> arquivosParaAbrir;
    std::deque<std::optional<QString>> arquivosParaSalvar;
    std::deque<std::optional<QColor>> cores;
    std::vector<QStringList> itensOferecidos;
    std::deque<std::optional<QString>> textos;

  private:
    template <typename T>
    static std::optional<T> proximo(std::deque<std::optional<T>>& fila) {
        if (fila.empty()) {
            return std::nullopt;
        }
        if (!fila.front()) {  // a cancelled dialog
            fila.pop_front();
            return std::nullopt;
        }
        // The value is taken out of its optional before the copy: GCC 12 at -O3 wrongly warns
        // that a copied optional<QString> may be used uninitialized.
        T valor = std::move(*fila.front());
        fila.pop_front();
        return valor;
    }
};
