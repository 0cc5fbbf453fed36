#pragma once

#include <QDateTime>

// Visit times in the history file: days since 30 December 1899 00:00 local time, the time of
// day as the fraction (the usual serial date form; before that day the whole part counts back
// and the fraction still counts forward).
double ToHistoryDate(const QDateTime& time);
// An invalid QDateTime for a value that is not a number or lies outside the years 100..9999.
QDateTime FromHistoryDate(double serial);
