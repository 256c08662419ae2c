// Numbers read from stored text and from the command line, so that no value
// leads to undefined behaviour.
#ifndef NUMBERS_H
#define NUMBERS_H

#include <stdlib.h>

// Absolute value of a double: the platform's global abs(double), which
// <stdlib.h> declares.
using ::abs;

// A number truncated toward zero, with NaN giving 0 and values beyond int
// clamped to its range.
int truncateToInt(double d);

// The leading integer of text as atoi reads it (0 when there is none), but
// held at the end of int's range instead of wrapping round onto another
// number.
int leadingInt(const char* text);

#endif
