#pragma once

#include <QSizeF>

namespace zv::paper {

inline constexpr double kTwipsPerInch = 1440.0;
inline constexpr double kTwipsPerMillimetre = 1440.0 / 25.4;
inline constexpr int kA4 = 9; // the print platform's paper code of A4

// The paper of a print platform paper code (the Windows paper list) in the
// given orientation (1 landscape), in whole twips. A code Qt does not know
// gives the fallback size (the control's own paper width and height) when
// that is set, else A4.
QSizeF twips(int paperCode, int orientation, const QSizeF& fallback = {});

// Whether the code names a paper Qt knows.
bool isKnown(int paperCode);

} // namespace zv::paper
