#include "outputpair.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "temporaries.h"

void commitBothOrFail(OutputFile& first, OutputFile& second)
{
    SignalsHeld signalsHeld;
    // Room for each file written into is made before either target
    // changes, so that neither runs out of space part way.
    for (OutputFile* file : {&first, &second}) {
        if (file->way == OutputFile::Way::InPlace && !file->reserve()) {
            first.release();
            second.release();
            failWriting(*file);
        }
    }
    // A renamed file can be put back from a link to its earlier text; one
    // written into cannot, so it is not the one that may need putting back.
    bool swap = first.way != OutputFile::Way::Rename && second.way == OutputFile::Way::Rename;
    OutputFile& early = swap ? second : first;
    OutputFile& late = swap ? first : second;

    // early's earlier file stays reachable under a name of its own until
    // late is in place too.
    std::string earlier;
    bool hadEarlier = false;
    if (early.way == OutputFile::Way::Rename) {
        earlier = early.tempPath + ".old";
        if (link(early.finalPath.c_str(), earlier.c_str()) == 0) {
            hadEarlier = true;
            addPending(earlier);
        } else if (errno != ENOENT) {
            earlier.clear();  // cannot be kept, so there is no way back
        }
    }
    if (!early.commit()) {
        late.release();
        failWriting(early);
    }
    if (!late.commit()) {
        if (hadEarlier) {
            if (rename(earlier.c_str(), early.finalPath.c_str()) == 0)
                dropPending(earlier);
        } else if (!earlier.empty()) {
            unlink(early.finalPath.c_str());
        }
        failWriting(late);
    }
    if (hadEarlier) {
        unlink(earlier.c_str());
        dropPending(earlier);
    }
}
