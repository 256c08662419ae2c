// How a run of any program of the suite fails: one message, then exit
// status 1.
#ifndef FAILURE_H
#define FAILURE_H

#include <cstdlib>
#include <iostream>
#include <string>

// Writes message and a line feed to stream, flushed, and ends the process
// with status 1. Usage texts and the programs' own checks go to standard
// output; only the failure to connect goes to standard error. The process
// ends through exit(), never a return from deep inside or an abort, so that
// what is arranged for its end still happens: output files not yet in place
// lose their temporaries, statements due at exit are sent.
[[noreturn]] inline void failRun(const std::string& message, std::ostream& stream = std::cout)
{
    stream << message << '\n' << std::flush;
    std::exit(1);
}

#endif
