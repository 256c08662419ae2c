// The path helpers of output files: where a file's temporary goes beside it,
// and which file a name ends at.
#ifndef OUTPUTFILE_PATHS_H
#define OUTPUTFILE_PATHS_H

#include <string>

// The folder of path ("." for a bare name, "/" for one in the root) and
// the name within it.
std::string folderOf(const std::string& path);
std::string baseOf(const std::string& path);

// The path a chain of symbolic links ends at, whether or not that file
// exists. Called only where the system found no loop in the chain.
std::string followLinks(std::string path);

// path with its folder taken from the root, links in the folder resolved;
// path itself where the folder cannot be resolved.
std::string fromTheRoot(const std::string& path);

#endif
