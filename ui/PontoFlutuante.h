#pragma once
// Start-up: every floating-point exception of the processor is masked (invalid operation,
// division by zero, overflow, underflow, inexact), so a division by zero gives an infinity and
// never a trap.
void mascaraExcecoesDePontoFlutuante();
