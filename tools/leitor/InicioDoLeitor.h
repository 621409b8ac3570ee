#pragma once
// preparaLeitor: the first thing a mesh-reading helper does: an allocation that fails ends the
// process at once with mensagemDoLeitor::codigoMemoria (no exception unwinds through a reader
// half-way, and the parent can tell memory exhaustion from a crash).
void preparaLeitor();
