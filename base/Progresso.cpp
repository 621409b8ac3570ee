/*
 * Thins out the work's progress reports for the observers and turns a pending stop request into an
 * exception on the working thread.
 */
#include "base/Progresso.h"

#include <algorithm>

#include "base/Cancelamento.h"

namespace {

constexpr double passoMinimo = 0.01;

}  // namespace

Progresso::Progresso(Observador observador) {
    observa(std::move(observador));
}

void Progresso::observa(Observador observador) {
    if (observador) {
        observadores.push_back(std::move(observador));
    }
}

void Progresso::etapa(std::string nome) {
    nomeDaEtapa = std::move(nome);
    avisa(0.0);
    // Observers already have this 0, so this call only checks for a stop.
    informa(0.0);
}

void Progresso::informa(double fracao) {
    fracao = std::clamp(fracao, 0.0, 1.0);
    if (fracao >= limite) {
        cancela();
    }
    // After 0.995, a 1 grows too little but still passes, once.
    if (fracao - ultimaAvisada >= passoMinimo || (fracao == 1.0 && ultimaAvisada < 1.0)) {
        avisa(fracao);
    }
    // Tested after the observers ran, so one that calls cancela stops this very report.
    if (cancelado()) {
        throw Cancelamento{};
    }
}

void Progresso::avisa(double fracao) {
    ultimaAvisada = fracao;
    for (const auto& observador : observadores) {
        observador(nomeDaEtapa, fracao);
    }
}
