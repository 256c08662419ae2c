// Every helper the tests share, each in the header of its idea:
// processes.h (running code and programs), files.h (folders, files,
// listings, snapshots, a scratch mount), server.h (the test server and its
// fixtures), arguments.h (the readers' command lines), fixture.h (the
// temporary folder and the fresh databases most tests set up), pages.h
// (what Ghostscript renders), outline.h (a document's lines against an
// outline) and frame.h (the frame's lines every document shares).
#ifndef TEST_SUPPORT_H
#define TEST_SUPPORT_H

#include "arguments.h"
#include "files.h"
#include "fixture.h"
#include "frame.h"
#include "outline.h"
#include "pages.h"
#include "processes.h"
#include "server.h"

#endif
