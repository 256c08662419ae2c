// Two output files put in place together: a failure leaves neither changed.
#ifndef OUTPUTFILE_OUTPUTPAIR_H
#define OUTPUTFILE_OUTPUTPAIR_H

#include "outputfile.h"

// Puts both in place so that a failure leaves both targets as they were:
// room is reserved in each file written into before either changes, then
// one renamed into place goes before one written into; should the later
// one fail, the earlier one's target gets back what it held before
// (nothing, if it did not exist) when it was renamed in. Only where the
// file system cannot reserve space ahead (copy-on-write, compressing or
// deduplicating ones) can a file written into still fail part way, and
// that one cannot be taken back.
void commitBothOrFail(OutputFile& first, OutputFile& second);

#endif
