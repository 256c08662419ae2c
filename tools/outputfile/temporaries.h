// The temporaries of output files not yet put in place, and their removal
// however the process ends short of that: by exit, or by SIGINT, SIGTERM,
// SIGHUP, SIGQUIT or SIGPIPE, which then still end it. SIGXFSZ is ignored,
// so that the file size limit is a failure to write like any other.
#ifndef OUTPUTFILE_TEMPORARIES_H
#define OUTPUTFILE_TEMPORARIES_H

#include <signal.h>

#include <string>

// Arranges the removal at the process's end; only the first call acts.
void arrangeForTheProcessEnd();

// Records path as a temporary to remove should the process end now.
void addPending(const std::string& path);
// Forgets path again, once it is put in place or removed.
void dropPending(const std::string& path);

// Holds the signals above back while a temporary is made or put in place,
// so that none is left unrecorded and no document is left half written.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before;
};

#endif
