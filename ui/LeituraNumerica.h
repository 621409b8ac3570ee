#pragma once
// The two ways the forms read a number typed in an edit box.
// - conversaoEstrita: the check made when the user leaves a box. The whole text (surrounding
//   blanks allowed) must be an optionally signed decimal number with "." as decimal point and an
//   optional exponent ("150.25", "-3", "1e2", ".5", "1."); anything else, the empty text
//   included, fails. A number too large for a 32-bit float fails too.
// - leituraLeniente: the reading made when the value is used. Leading blanks are skipped and the
//   longest leading part that forms such a number is taken; a text without one reads as 0.
#include <QString>
#include <optional>

std::optional<float> conversaoEstrita(const QString& texto);
float leituraLeniente(const QString& texto);
