/*
 * Refills its whole vector from the reserve once proximo reaches the end; it starts there, so a
 * lot never used takes no block.
 */
#include "objects/LoteDeBlocos.h"

LoteDeBlocos::LoteDeBlocos(ReservaDeBlocos& reserva, std::size_t porVez)
    : reserva(reserva), blocos(porVez == 0 ? 1 : porVez), proximo(blocos.size()) {}

LoteDeBlocos::~LoteDeBlocos() {
    for (std::size_t i = proximo; i < blocos.size(); ++i) {
        reserva.libera(blocos[i]);
    }
}

void* LoteDeBlocos::toma() {
    if (proximo == blocos.size()) {
        reserva.alocaVarios(blocos);
        proximo = 0;
    }
    return blocos[proximo++];
}
