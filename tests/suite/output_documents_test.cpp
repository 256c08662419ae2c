// Where and when the four documents (kelvory's report and combinations
// file, tressik's and pordin's graphs) reach their files, tried as planners
// and other users would: files and folders they may not write, other users'
// files, second names, links, long names, access control lists and
// extended attributes, a full disk, the file size limit and signals. A
// document is refused where a plain truncating open by that user would be;
// a failed run leaves every file as it was; a finished one leaves the file
// what it was (owner, group, links, permission bits, ACL, attributes) with
// the whole document in it, and a new one as a plain open makes it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support.h"

namespace {

// Four racks in one module, drawn and evaluated by the pipeline.
const char* const station = R"sql(
INSERT INTO modules VALUES (0, 'LAB', 0, 100, 0, 100, 0, 100, 0, 100, 50, 10);
INSERT INTO locations VALUES (0, 0, 0);
INSERT INTO racks (idx, acronym, partner, location, sams, attached, cycles_per_increment,
                   hrs_per_cycle, upmass_resupply, crew_time)
VALUES (0, 'ARK', 'ESA', 0, 0, 0, 20, 12, 200, 10), (1, 'BIO', 'JAXA', 0, 0, 0, 5, 20, 150, 15),
       (2, 'CRY', 'NASA', 0, 0, 0, 8, 8, 300, 20), (3, 'DYN', 'ESA', 0, 0, 1, 1, 100, 50, 5);
INSERT INTO runs (idx, name, min, max, numcombos, tblname, newsams, inclength, upmass, bulk,
                  MLE, crewtime, crewtrng, stowage, power, keepalive, hskpg, middeckmass,
                  rack_overhead)
VALUES (1, 'Increment one', 1, 3, 10, 'fleen1', 0, 100, 600, 100, 10, 10, 60, 8, 5, 3, 0.5,
        10, 0.5);
INSERT INTO selection VALUES (1, 0, 0), (1, 1, 0), (1, 2, 1), (1, 3, 0);
)sql";

bool asRoot()
{
    return geteuid() == 0;
}

// Who runs a program: the test's own user (root in CI), or an ordinary one,
// for whom permission bits count (nobody, when the test is root).
enum class As { Tester, Unprivileged };

uid_t nobodyUid()
{
    return getpwnam("nobody")->pw_uid;
}

gid_t nogroupGid()
{
    return getgrnam("nogroup")->gr_gid;
}

uid_t uidOf(As who)
{
    return who == As::Unprivileged && asRoot() ? nobodyUid() : geteuid();
}

gid_t gidOf(As who)
{
    return who == As::Unprivileged && asRoot() ? nogroupGid() : getegid();
}

// The programs, where an unprivileged user can run them whatever folder
// the build is in.
std::string programs;

std::vector<std::string> commandFor(As who, const std::string& program,
                                    const std::vector<std::string>& args, std::string& path)
{
    std::vector<std::string> command = args;
    path = program.find('/') == std::string::npos ? programs + "/" + program : program;
    if (who == As::Unprivileged && asRoot()) {
        command.insert(command.begin(),
                       {"--reuid=nobody", "--regid=nogroup", "--clear-groups", path});
        path = "/usr/bin/setpriv";
    }
    return command;
}

Outcome runAs(As who, const std::string& program, const std::vector<std::string>& args)
{
    std::string path;
    std::vector<std::string> command = commandFor(who, program, args, path);
    return runProgram(path, command);
}

// A started program that is killed and waited for, should the test end
// before it does.
class Running {
public:
    Running(As who, const std::string& program, const std::vector<std::string>& args,
            const std::string& input = "")
    {
        std::string path;
        std::vector<std::string> command = commandFor(who, program, args, path);
        started = startProgram(path, command, input);
    }
    ~Running()
    {
        if (!finished) {
            kill(started.pid, SIGKILL);
            finish();
        }
    }
    Outcome finish()
    {
        finished = true;
        return finishProgram(started);
    }
    int pid() const { return started.pid; }
    const StartedProgram& process() const { return started; }

private:
    StartedProgram started;
    bool finished = false;
};

// The kernel function a process waits in while it opens a FIFO that has
// no reader yet.
bool waitsOpeningAFifo(int pid)
{
    return eventually([&] {
        std::string waitsIn = readFile("/proc/" + std::to_string(pid) + "/wchan");
        return waitsIn == "wait_for_partner" || waitsIn == "fifo_open";
    });
}

// A snapshot's lines but those of one entry and of the spare folder.
std::string besides(const std::string& listing, const std::string& entry)
{
    std::string kept;
    for (const std::string& line : linesOf(listing)) {
        std::string name = line.substr(0, line.find(' '));
        if (name != entry && name != "spare" && name.rfind("spare/", 0) != 0)
            kept += line + "\n";
    }
    return kept;
}

std::string cannotWrite(const std::string& name)
{
    return "Cannot write the file \"" + name + "\".\n";
}

// The documents as a plain run to fresh files writes them.
std::string referenceReport, referenceCombos, referenceTressik, referencePordin;

// One of the four documents: the command line that writes it at target,
// taking any other file it needs from spare (a folder its user may write),
// and one that fails after the document has been opened, where the program
// has such a moment.
struct Document {
    const char* name;
    const char* program;
    const std::string* reference;
    std::function<std::vector<std::string>(const std::string& target, const std::string& spare,
                                           bool failing)>
        commandLine;
    // How a failing run begins to report, on either stream.
    std::function<std::string(const std::string& spare)> failureSays;
};

const Document documents[] = {
    // The combinations file cannot be written: found at its step, after
    // the report was opened and its first sections written.
    {"kelvory_report", "kelvory", &referenceReport,
     [](const std::string& target, const std::string& spare, bool failing) {
         return kelvoryArgs("1", target,
                            spare + (failing ? "/missing/combos.txt" : "/combos.txt"));
     },
     [](const std::string& spare) { return cannotWrite(spare + "/missing/combos.txt"); }},
    // A report on a full device: found once the combinations are written.
    {"kelvory_combinations", "kelvory", &referenceCombos,
     [](const std::string& target, const std::string& spare, bool failing) {
         return kelvoryArgs("1", failing ? "/dev/full" : spare + "/report.ps", target);
     },
     [](const std::string&) { return cannotWrite("/dev/full"); }},
    // A refused login: tressik opens its file and writes the prologue first.
    {"tressik", "tressik", &referenceTressik,
     [](const std::string& target, const std::string&, bool failing) {
         return tressikArgs(target, "fleen1", failing ? "wrong" : testPassword());
     },
     [](const std::string&) { return std::string("Failed to connect to database: "); }},
    // pordin opens its file only after its one statement: a refused login
    // fails before that.
    {"pordin", "pordin", &referencePordin,
     [](const std::string& target, const std::string&, bool failing) {
         return pordinArgs(target, "10", "10", "fleen1", failing ? "wrong" : testPassword());
     },
     [](const std::string&) { return std::string("Failed to connect to database: "); }},
};

const Document& tressikGraph = documents[2];
const Document& pordinGraph = documents[3];

void own(const std::string& path, uid_t uid, gid_t gid)
{
    if (asRoot()) {
        EXPECT_EQ(lchown(path.c_str(), uid, gid), 0) << path;
    }
}

void makeFolder(const std::string& path, mode_t mode, As owner)
{
    mkdir(path.c_str(), 0700);
    own(path, uidOf(owner), gidOf(owner));
    chmod(path.c_str(), mode);
}

void makeFile(const std::string& path, mode_t mode, uid_t uid, gid_t gid)
{
    writeFile(path, "earlier text\n");
    own(path, uid, gid);
    chmod(path.c_str(), mode);
}

class OutputDocuments : public InTempDir<> {
protected:
    static void SetUpTestSuite()
    {
        umask(022);
        const struct rlimit noCore = {0, 0};  // SIGQUIT would leave one per case
        setrlimit(RLIMIT_CORE, &noCore);
        resetDatabases();
        sql("vesk_data", station);
        fillRun();
        if (HasFatalFailure())
            return;
        programs = binDir();
        if (asRoot()) {
            programs = makeTempDir();
            chmod(programs.c_str(), 0755);
            for (const char* program : {"kelvory", "tressik", "pordin"})
                ASSERT_EQ(runProgram("/bin/cp", {binDir() + "/" + program, programs}).status, 0);
        }
        std::string dir = makeTempDir();
        const std::pair<const char*, std::vector<std::string>> runs[] = {
            {"kelvory", kelvoryArgs("1", dir + "/report.ps", dir + "/combos.txt")},
            {"tressik", tressikGraph.commandLine(dir + "/t.ps", dir, false)},
            {"pordin", pordinGraph.commandLine(dir + "/p.ps", dir, false)},
        };
        for (const auto& run : runs) {
            Outcome outcome = runProgram(programs + "/" + run.first, run.second);
            ASSERT_EQ(outcome.status, 0) << run.first << ": " << outcome.out << outcome.err;
        }
        referenceReport = readFile(dir + "/report.ps");
        referenceCombos = readFile(dir + "/combos.txt");
        referenceTressik = readFile(dir + "/t.ps");
        referencePordin = readFile(dir + "/p.ps");
        removeTree(dir);
        ASSERT_EQ(referenceReport.rfind("%!PS", 0), 0u);
        ASSERT_EQ(referenceTressik.rfind("%!PS", 0), 0u);
        ASSERT_EQ(referencePordin.rfind("%!PS", 0), 0u);
        ASSERT_EQ(referenceCombos.rfind("ARK\tBIO\tCRY\tDYN\t\n", 0), 0u);
    }

    static void TearDownTestSuite()
    {
        if (programs != binDir())
            removeTree(programs);
    }

    void SetUp() override
    {
        // The programs start with the signals' default actions, as from a shell.
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ})
            ::signal(signal, SIG_DFL);
        InTempDir::SetUp();
        chmod(dir.c_str(), 0755);
    }
    void TearDown() override
    {
        runProgram("/bin/chmod", {"-R", "u+rwx", dir});  // closed folders, when not root
        InTempDir::TearDown();
    }

    // A fresh folder for one case, its user who, with a spare folder of its
    // own that who may write.
    std::string freshCase(As who)
    {
        std::string folder = dir + "/case" + std::to_string(++cases);
        makeFolder(folder, 0755, who);
        makeFolder(folder + "/spare", 0755, who);
        return folder;
    }

    int cases = 0;
};

// Another user than who: the tester when who is unprivileged, nobody when
// who is the tester (root).
uid_t otherThan(As who)
{
    return who == As::Unprivileged ? 0 : nobodyUid();
}

const std::string longName(248, 'n');  // fits, but no temporary beside it does

// ---------------------------------------------------------------------------
// Refused where a plain truncating open by this user would be refused, with
// nothing changed.

struct Refusal {
    const char* what;
    As who;
    bool needsRoot;  // another user's file
    // Makes the situation in folder; returns the target as named.
    std::function<std::string(const std::string& folder, As who)> setUp;
};

TEST_F(OutputDocuments, RefusedWhereAPlainOpenWouldBe)
{
    const Refusal refusals[] = {
        {"own file without write permission", As::Unprivileged, false,
         [](const std::string& folder, As who) {
             makeFile(folder + "/doc", 0444, uidOf(who), gidOf(who));
             return folder + "/doc";
         }},
        {"another user's file in a folder the user may write", As::Unprivileged, true,
         [](const std::string& folder, As who) {
             makeFile(folder + "/doc", 0644, otherThan(who), 0);
             return folder + "/doc";
         }},
        {"missing folder", As::Tester, false,
         [](const std::string& folder, As) { return folder + "/missing/doc"; }},
        {"new file in a folder that takes none", As::Unprivileged, false,
         [](const std::string& folder, As who) {
             makeFolder(folder + "/closed", 0555, who);
             return folder + "/closed/doc";
         }},
        {"directory", As::Tester, false,
         [](const std::string& folder, As) {
             mkdir((folder + "/doc").c_str(), 0755);
             return folder + "/doc";
         }},
        {"loop of symbolic links", As::Tester, false,
         [](const std::string& folder, As) {
             EXPECT_EQ(symlink("b", (folder + "/a").c_str()), 0);
             EXPECT_EQ(symlink("a", (folder + "/b").c_str()), 0);
             return folder + "/a";
         }},
        {"name too long for the file system", As::Tester, false,
         [](const std::string& folder, As) { return folder + "/" + std::string(256, 'n'); }},
    };
    for (const Refusal& refusal : refusals) {
        if (refusal.needsRoot && !asRoot())
            continue;
        for (const Document& document : documents) {
            std::string what = std::string(refusal.what) + ", " + document.name;
            std::string folder = freshCase(refusal.who);
            std::string target = refusal.setUp(folder, refusal.who);
            std::string before = snapshot(folder);
            Outcome outcome = runAs(refusal.who, document.program,
                                    document.commandLine(target, folder + "/spare", false));
            expectFailureMessages(outcome, true, cannotWrite(target), "", what);
            EXPECT_EQ(snapshot(folder), before) << what;
        }
    }
}

// ---------------------------------------------------------------------------
// Whole or untouched, and the same file kept.

struct Keeping {
    const char* what;
    As who;
    bool needsRoot;
    // Makes the situation in folder; names the target as given on the
    // command line and the file that is to hold the document.
    std::function<void(const std::string& folder, As who, std::string& target,
                       std::string& holder)>
        setUp;
    bool writtenInto;  // the existing file gets the text (else a rename or a new file)
};

// A failed run in the case's folder changes nothing; a finished one
// writes the whole document and leaves the file what it was.
void expectKept(const Keeping& keeping, const Document& document, const std::string& folder)
{
    std::string what = std::string(keeping.what) + ", " + document.name;
    std::string spare = folder + "/spare";
    std::string target, holder;
    keeping.setUp(folder, keeping.who, target, holder);
    std::string before = snapshot(folder), metadata = snapshot(folder, false);
    struct stat earlier = {};
    bool existed = stat(holder.c_str(), &earlier) == 0;
    std::string attributes = attributesOf(holder);

    Outcome failed =
        runAs(keeping.who, document.program, document.commandLine(target, spare, true));
    std::string said = failed.out + failed.err;
    EXPECT_EQ(failed.status, 1) << what << ": " << said;
    EXPECT_EQ(said.rfind(document.failureSays(spare), 0), 0u) << what << ": " << said;
    EXPECT_EQ(snapshot(folder), before) << what << ": the failed run changed files";

    Outcome finished =
        runAs(keeping.who, document.program, document.commandLine(target, spare, false));
    EXPECT_EQ(finished.status, 0) << what << ": " << finished.out << finished.err;
    EXPECT_EQ(finished.out + finished.err, "") << what;
    EXPECT_TRUE(readFile(holder) == *document.reference) << what << ": not the document";
    struct stat now = {};
    ASSERT_EQ(stat(holder.c_str(), &now), 0) << what;
    if (existed) {
        EXPECT_EQ(now.st_uid, earlier.st_uid) << what << ": owner";
        EXPECT_EQ(now.st_gid, earlier.st_gid) << what << ": group";
        EXPECT_EQ(now.st_mode, earlier.st_mode) << what << ": permission bits";
        EXPECT_EQ(now.st_nlink, earlier.st_nlink) << what << ": links";
        EXPECT_EQ(attributesOf(holder), attributes) << what << ": ACL or attributes";
        EXPECT_EQ(now.st_ino == earlier.st_ino, keeping.writtenInto)
            << what << (keeping.writtenInto ? ": replaced" : ": not renamed into place");
    } else {
        EXPECT_EQ(now.st_uid, uidOf(keeping.who)) << what << ": owner";
        EXPECT_EQ(now.st_mode & 07777, 0644u) << what << ": permission bits";
    }
    // Nothing else changed: a link is still the link, and no temporary is
    // left anywhere.
    std::string entry = holder.substr(folder.size() + 1);
    EXPECT_EQ(besides(snapshot(folder, false), entry), besides(metadata, entry)) << what;
}

TEST_F(OutputDocuments, AFailedRunLeavesEveryFileAndAFinishedOneKeepsTheFile)
{
    const Keeping keepings[] = {
        {"own file", As::Unprivileged, false,
         [](const std::string& folder, As who, std::string& target, std::string& holder) {
             makeFile(holder = target = folder + "/doc", 0640, uidOf(who), gidOf(who));
         },
         false},
        {"own file with a 248-byte name", As::Unprivileged, false,
         [](const std::string& folder, As who, std::string& target, std::string& holder) {
             makeFile(holder = target = folder + "/" + longName, 0640, uidOf(who), gidOf(who));
         },
         true},
        {"new file with a 248-byte name", As::Unprivileged, false,
         [](const std::string& folder, As, std::string& target, std::string& holder) {
             holder = target = folder + "/" + longName;
         },
         false},
        {"own file in a folder the user may not write", As::Unprivileged, false,
         [](const std::string& folder, As who, std::string& target, std::string& holder) {
             makeFolder(folder + "/closed", 0755, who);
             makeFile(holder = target = folder + "/closed/doc", 0644, uidOf(who), gidOf(who));
             chmod((folder + "/closed").c_str(), 0555);
         },
         true},
        {"another user's file the user may write", As::Unprivileged, true,
         [](const std::string& folder, As who, std::string& target, std::string& holder) {
             makeFile(holder = target = folder + "/doc", 0666, otherThan(who), 0);
         },
         true},
        {"another user's private file, written by root", As::Tester, true,
         [](const std::string& folder, As who, std::string& target, std::string& holder) {
             makeFile(holder = target = folder + "/doc", 0600, otherThan(who), nogroupGid());
         },
         true},
        {"another user's file of the user's own group", As::Unprivileged, true,
         [](const std::string& folder, As who, std::string& target, std::string& holder) {
             makeFile(holder = target = folder + "/doc", 0664, otherThan(who), gidOf(who));
         },
         true},
        {"own file of another group", As::Tester, true,
         [](const std::string& folder, As who, std::string& target, std::string& holder) {
             makeFile(holder = target = folder + "/doc", 0644, uidOf(who), nogroupGid());
         },
         true},
        {"file with a second name", As::Tester, false,
         [](const std::string& folder, As who, std::string& target, std::string& holder) {
             makeFile(holder = target = folder + "/doc", 0644, uidOf(who), gidOf(who));
             EXPECT_EQ(link(target.c_str(), (folder + "/second").c_str()), 0);
         },
         true},
        {"relative symbolic link in another folder", As::Tester, false,
         [](const std::string& folder, As who, std::string& target, std::string& holder) {
             makeFolder(folder + "/links", 0755, who);
             makeFolder(folder + "/files", 0755, who);
             makeFile(holder = folder + "/files/doc", 0640, uidOf(who), gidOf(who));
             target = folder + "/links/doc";
             EXPECT_EQ(symlink("../files/doc", target.c_str()), 0);
         },
         false},
    };
    for (const Keeping& keeping : keepings) {
        if (keeping.needsRoot && !asRoot())
            continue;
        for (const Document& document : documents)
            expectKept(keeping, document, freshCase(keeping.who));
    }
}

void setfacl(const std::vector<std::string>& args)
{
    Outcome outcome = runProgram("/usr/bin/setfacl", args);
    EXPECT_EQ(outcome.status, 0) << "setfacl: " << outcome.out << outcome.err;
}

// Why ACLs and user attributes cannot be tried in folder, or nothing.
std::string noAttributesIn(const std::string& folder)
{
    std::string probe = folder + "/probe";
    writeFile(probe, "");
    bool attributes = setxattr(probe.c_str(), "user.probe", "1", 1, 0) == 0;
    std::string why = attributes ? "" : std::string("no user attributes: ") + strerror(errno);
    Outcome acl = runProgram("/usr/bin/setfacl", {"-m", "u:1234:r", probe});
    if (acl.status != 0)
        why += "no ACLs: " + acl.out + acl.err;
    unlink(probe.c_str());
    return why;
}

// An ACL or attribute of the file's own, or one of the folder's default
// ACL that a file made afresh there would get, keeps the document out of
// a rename: the file is written into and keeps them all.
TEST_F(OutputDocuments, AFileWithAnACLOrAttributesIsWrittenInto)
{
    std::string why = noAttributesIn(dir);
    if (!why.empty())
        GTEST_SKIP() << why;
    const Keeping keepings[] = {
        {"own file with an access control list", As::Unprivileged, false,
         [](const std::string& folder, As who, std::string& target, std::string& holder) {
             makeFile(holder = target = folder + "/doc", 0640, uidOf(who), gidOf(who));
             setfacl({"-m", "u:1234:rw,g::r,m::rw", target});
         },
         true},
        {"own file with an extended attribute", As::Unprivileged, false,
         [](const std::string& folder, As who, std::string& target, std::string& holder) {
             makeFile(holder = target = folder + "/doc", 0640, uidOf(who), gidOf(who));
             EXPECT_EQ(setxattr(target.c_str(), "user.planner", "kept", 4, 0), 0);
         },
         true},
        {"own file in a folder with a default ACL", As::Unprivileged, false,
         [](const std::string& folder, As who, std::string& target, std::string& holder) {
             makeFolder(folder + "/shared", 0755, who);
             setfacl({"-d", "-m", "u:1234:rw", folder + "/shared"});
             makeFile(holder = target = folder + "/shared/doc", 0640, uidOf(who), gidOf(who));
             setfacl({"-b", target});
         },
         true},
    };
    for (const Keeping& keeping : keepings)
        for (const Document& document : documents)
            expectKept(keeping, document, freshCase(keeping.who));
}

// A new document is what a plain open with mode 0666 makes under the same
// umask: the umask alone, or the folder's default ACL where it has one.
TEST_F(OutputDocuments, ANewDocumentIsMadeAsAPlainOpenMakesIt)
{
    std::string why = noAttributesIn(dir);
    if (!why.empty())
        GTEST_SKIP() << why;
    const struct {
        const char* what;
        bool defaultAcl;
        std::string name;
    } places[] = {
        {"folder without a default ACL", false, "doc"},
        {"folder with a default ACL", true, "doc"},
        {"248-byte name in a folder with a default ACL", true, longName},
    };
    for (const auto& place : places) {
        for (const Document& document : documents) {
            std::string what = std::string(place.what) + ", " + document.name;
            std::string folder = freshCase(As::Unprivileged), shared = folder + "/shared";
            makeFolder(shared, 0755, As::Unprivileged);
            if (place.defaultAcl)
                setfacl({"-d", "-m", "u:1234:rw", shared});
            std::string target = shared + "/" + place.name, plain = shared + "/plain";
            mode_t mask = umask(077);
            int fd = open(plain.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            close(fd);
            Outcome outcome = runAs(As::Unprivileged, document.program,
                                    document.commandLine(target, folder + "/spare", false));
            umask(mask);
            EXPECT_EQ(outcome.status, 0) << what << ": " << outcome.out << outcome.err;
            EXPECT_TRUE(readFile(target) == *document.reference) << what << ": not the document";
            struct stat made = {}, expected = {};
            EXPECT_EQ(stat(target.c_str(), &made), 0) << what;
            EXPECT_EQ(stat(plain.c_str(), &expected), 0) << what;
            EXPECT_EQ(made.st_uid, uidOf(As::Unprivileged)) << what << ": owner";
            EXPECT_EQ(made.st_mode, expected.st_mode) << what << ": permission bits";
            EXPECT_EQ(attributesOf(target), attributesOf(plain)) << what << ": ACL or attributes";
            EXPECT_EQ(entriesOf(shared), (std::vector<std::string>{place.name, "plain"})) << what;
        }
    }
}

// ---------------------------------------------------------------------------
// Out of space: a full disk, and the file size limit.

// A tmpfs of 16 blocks of 4 KiB, which the cases' documents outgrow.
struct SmallDisk : ScratchMount {
    explicit SmallDisk(const std::string& path)
        : ScratchMount(path, "tmpfs", "size=64k,mode=0777")
    {
        if (mounted && sysconf(_SC_PAGESIZE) != 4096)
            why = "the cases are sized for a tmpfs of 4 KiB blocks";
    }
    bool fits() const { return mounted && why.empty(); }
};

struct OutOfSpace {
    const char* what;
    As who;
    bool needsRoot;
    std::string name;
    // Makes the earlier file at path, where there is one.
    std::function<void(const std::string& path, As who)> setUp;
    bool writtenInto;
};

const OutOfSpace outOfSpaceCases[] = {
    {"new file", As::Unprivileged, false, "doc", [](const std::string&, As) {}, false},
    {"new file with a 248-byte name", As::Unprivileged, false, longName,
     [](const std::string&, As) {}, true},
    {"own file", As::Unprivileged, false, "doc",
     [](const std::string& path, As who) { makeFile(path, 0644, uidOf(who), gidOf(who)); },
     false},
    {"own file with a second name", As::Unprivileged, false, "doc",
     [](const std::string& path, As who) {
         makeFile(path, 0644, uidOf(who), gidOf(who));
         EXPECT_EQ(link(path.c_str(), (path + ".second").c_str()), 0);
     },
     true},
    {"another user's file", As::Unprivileged, true, "doc",
     [](const std::string& path, As who) { makeFile(path, 0666, otherThan(who), 0); }, true},
};

// The documents that outgrow a small disk or limit: the combinations file
// is smaller than a block of the disk and than any limit that leaves room
// for the report (kelvory's pair has cases of its own).
bool outgrowsTheSpace(const Document& document)
{
    return document.reference != &referenceCombos;
}

// A run that runs out of space at target ends with the message, status 1
// and every file in folder as it was; once there is room, a run writes the
// document into the same file where it is written into.
void expectNothingLost(const OutOfSpace& one, const Document& document, const std::string& folder,
                       const std::string& target,
                       const std::function<Outcome(const std::vector<std::string>&)>& runOutOfSpace,
                       const std::function<void()>& makeRoom)
{
    std::string what = std::string(one.what) + ", " + document.name;
    std::string spare = folder + "/spare";
    struct stat earlier = {};
    bool existed = stat(target.c_str(), &earlier) == 0;
    std::string before = snapshot(folder);
    Outcome failed = runOutOfSpace(document.commandLine(target, spare, false));
    EXPECT_EQ(failed.signal, 0) << what << ": " << strsignal(failed.signal);
    expectFailureMessages(failed, true, cannotWrite(target), "", what);
    EXPECT_EQ(snapshot(folder), before) << what << ": the failed run changed files";

    makeRoom();
    Outcome finished = runAs(one.who, document.program, document.commandLine(target, spare, false));
    EXPECT_EQ(finished.status, 0) << what << ": " << finished.out << finished.err;
    EXPECT_TRUE(readFile(target) == *document.reference) << what << ": not the document";
    struct stat now = {};
    EXPECT_EQ(stat(target.c_str(), &now), 0) << what;
    if (existed) {
        EXPECT_EQ(now.st_ino == earlier.st_ino, one.writtenInto) << what;
    }
}

// Each case with each document that outgrows the space, in a fresh case
// folder.
void forEachOutOfSpaceCase(
    const std::function<void(const OutOfSpace&, const Document&, const std::string& folder)>& run,
    const std::function<std::string(As)>& freshCase)
{
    for (const OutOfSpace& one : outOfSpaceCases) {
        if (one.needsRoot && !asRoot())
            continue;
        for (const Document& document : documents)
            if (outgrowsTheSpace(document))
                run(one, document, freshCase(one.who));
    }
}

TEST_F(OutputDocuments, AFullDiskLeavesTheEarlierFileAsItWas)
{
    {
        SmallDisk probe(dir + "/probe");
        if (!probe.fits())
            GTEST_SKIP() << probe.why;
    }
    forEachOutOfSpaceCase(
        [](const OutOfSpace& one, const Document& document, const std::string& folder) {
            SmallDisk disk(folder + "/disk");
            ASSERT_TRUE(disk.fits()) << disk.why;
            std::string target = folder + "/disk/" + one.name;
            one.setUp(target, one.who);
            disk.fill();
            expectNothingLost(
                one, document, folder, target,
                [&](const std::vector<std::string>& args) {
                    return runAs(one.who, document.program, args);
                },
                [&] { disk.free(); });
        },
        [this](As who) { return freshCase(who); });
}

std::vector<std::string> underSizeLimit(const std::string& bytes, const std::string& program,
                                        const std::vector<std::string>& args)
{
    std::vector<std::string> command = {"--fsize=" + bytes, programs + "/" + program};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

// The limit (below every graph and report, above the combinations file
// and the message) is met as a failure to write, not by SIGXFSZ.
TEST_F(OutputDocuments, ASizeLimitIsAFailureToWrite)
{
    forEachOutOfSpaceCase(
        [](const OutOfSpace& one, const Document& document, const std::string& folder) {
            std::string target = folder + "/" + one.name;
            one.setUp(target, one.who);
            expectNothingLost(
                one, document, folder, target,
                [&](const std::vector<std::string>& args) {
                    return runAs(one.who, "/usr/bin/prlimit",
                                 underSizeLimit("4000", document.program, args));
                },
                [] {});
        },
        [this](As who) { return freshCase(who); });
}

// ---------------------------------------------------------------------------
// kelvory's two files in one.

TEST_F(OutputDocuments, KelvoryRefusesOneFileForBothDocuments)
{
    struct Pair {
        const char* what;
        std::function<void(const std::string& folder)> setUp;
        std::string report, combos;  // in the case's folder
    };
    const Pair pairs[] = {
        {"one new name twice", [](const std::string&) {}, "same", "same"},
        {"one existing file, the path written two ways",
         [](const std::string& folder) { writeFile(folder + "/same", "earlier text\n"); }, "same",
         "./same"},
        {"two names of one file",
         [](const std::string& folder) {
             writeFile(folder + "/a", "earlier text\n");
             EXPECT_EQ(link((folder + "/a").c_str(), (folder + "/b").c_str()), 0);
         },
         "a", "b"},
        {"a link to the report",
         [](const std::string& folder) {
             writeFile(folder + "/a", "earlier text\n");
             EXPECT_EQ(symlink("a", (folder + "/l").c_str()), 0);
         },
         "a", "l"},
        {"a link to the new report's name",
         [](const std::string& folder) {
             EXPECT_EQ(symlink("spare/../new", (folder + "/l").c_str()), 0);
         },
         "new", "l"},
    };
    for (const Pair& pair : pairs) {
        std::string folder = freshCase(As::Tester);
        pair.setUp(folder);
        std::string before = snapshot(folder);
        std::string report = folder + "/" + pair.report, combos = folder + "/" + pair.combos;
        Outcome outcome = runAs(As::Tester, "kelvory", kelvoryArgs("1", report, combos));
        expectFailureMessages(outcome, true,
                              "The report \"" + report + "\" and the combinations file \"" +
                                  combos + "\" are the same file.\n",
                              "", pair.what);
        EXPECT_EQ(snapshot(folder), before) << pair.what;
    }
    // A device is written as the run goes, as a plain open writes it.
    Outcome discarded = runAs(As::Tester, "kelvory", kelvoryArgs("1", "/dev/null", "/dev/null"));
    EXPECT_EQ(discarded.status, 0) << discarded.out << discarded.err;
}

// The report, to be written into its file (no temporary fits beside its
// long name), meets the file size limit as its room is reserved, before
// the combinations file is renamed in: that one keeps its earlier text.
// Started with SIGXFSZ ignored, as a shell may start it.
TEST_F(OutputDocuments, KelvoryLeavesTheCombinationsFileWhenTheReportMeetsTheSizeLimit)
{
    std::string folder = freshCase(As::Tester);
    std::string report = folder + "/" + longName, combos = folder + "/combos.txt";
    makeFile(report, 0644, geteuid(), getegid());
    makeFile(combos, 0644, geteuid(), getegid());
    // Above the combinations file and the message (standard output is a
    // file here too), below the report.
    std::size_t bytes = std::max<std::size_t>(referenceCombos.size(), 1000) + 100;
    ASSERT_LT(bytes, referenceReport.size());
    std::string limit = std::to_string(bytes);
    std::vector<std::string> args = {"-c", "trap '' XFSZ; exec /usr/bin/prlimit --fsize=" + limit +
                                               " \"$@\"",
                                     "limited", programs + "/kelvory"};
    for (const std::string& arg : kelvoryArgs("1", report, combos))
        args.push_back(arg);
    Outcome outcome = runProgram("/bin/bash", args);
    expectFailureMessages(outcome, true, cannotWrite(report), "", "report over the limit");
    EXPECT_EQ(readFile(combos), "earlier text\n");
    EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"combos.txt", longName, "spare"}));
}

// kelvory's pair: room for both documents is found before either file
// changes, so whichever of them cannot be completed, both stay as they
// were; once there is room, both are written.
TEST_F(OutputDocuments, KelvoryLeavesBothFilesAsTheyWereWhenEitherCannotBeCompleted)
{
    struct Pair {
        const char* what;
        bool fullDisk;  // else the file size limit
        std::string report, combos;  // the earlier texts
        bool reportFails;
    };
    const Pair pairs[] = {
        // Written into (a second name), the report is over the limit; the
        // combinations file would be renamed in.
        {"a report with a second name over the size limit", false, "earlier text\n",
         "earlier text\n", true},
        // Both with a second name, so both written into: the earlier report
        // is shorter than the new one but holds the blocks it needs, the
        // empty combinations file holds none.
        {"the combinations file on a full disk", true,
         std::string((referenceReport.size() - 1) / 4096 * 4096 + 1, 'r'), "", false},
        {"the report on a full disk", true, "earlier text\n", std::string(200, 'c'), true},
    };
    ASSERT_LT(pairs[1].report.size(), referenceReport.size());
    for (const Pair& pair : pairs) {
        std::string folder = freshCase(As::Tester);
        std::unique_ptr<SmallDisk> disk;
        std::string place = folder;
        if (pair.fullDisk) {
            disk.reset(new SmallDisk(folder + "/disk"));
            if (!disk->fits())
                GTEST_SKIP() << disk->why;
            place = folder + "/disk";
        }
        std::string report = place + "/r.ps", combos = place + "/c.txt";
        writeFile(report, pair.report);
        writeFile(combos, pair.combos);
        ASSERT_EQ(link(report.c_str(), (report + ".second").c_str()), 0);
        if (pair.fullDisk) {
            ASSERT_EQ(link(combos.c_str(), (combos + ".second").c_str()), 0);
            disk->fill();
        }
        std::string before = snapshot(folder);
        Outcome outcome = pair.fullDisk
                              ? runAs(As::Tester, "kelvory", kelvoryArgs("1", report, combos))
                              : runProgram("/usr/bin/prlimit",
                                           underSizeLimit("5000", "kelvory",
                                                          kelvoryArgs("1", report, combos)));
        EXPECT_EQ(outcome.signal, 0) << pair.what << ": " << strsignal(outcome.signal);
        expectFailureMessages(outcome, true, cannotWrite(pair.reportFails ? report : combos), "",
                              pair.what);
        EXPECT_EQ(snapshot(folder), before) << pair.what << ": the failed run changed files";

        if (disk)
            disk->free();
        outcome = runAs(As::Tester, "kelvory", kelvoryArgs("1", report, combos));
        EXPECT_EQ(outcome.status, 0) << pair.what << ": " << outcome.out << outcome.err;
        EXPECT_TRUE(readFile(report) == referenceReport) << pair.what;
        EXPECT_TRUE(readFile(combos) == referenceCombos) << pair.what;
    }
}

// A report that cannot be written is refused before the combinations file
// is opened: a pipe there gets nothing, and the message is the report's.
TEST_F(OutputDocuments, KelvoryRefusesTheReportBeforeTheCombinationsFileIsOpened)
{
    std::string folder = freshCase(As::Tester);
    std::string report = folder + "/missing/r.ps", fifo = folder + "/fifo";
    // Standard output a pipe, as in "kelvory ... /dev/stdout ... | less".
    std::vector<std::string> piped = {"-c", "set -o pipefail; \"$@\" | cat", "piped",
                                      programs + "/kelvory"};
    for (const std::string& arg : kelvoryArgs("1", report, "/dev/stdout"))
        piped.push_back(arg);
    Outcome outcome = runProgram("/bin/bash", piped);
    expectFailureMessages(outcome, true, cannotWrite(report), "", "/dev/stdout through a pipe");

    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // so that a writer need not wait
    ASSERT_GE(reader, 0);
    outcome = runAs(As::Tester, "kelvory", kelvoryArgs("1", report, fifo));
    char byte;
    EXPECT_EQ(read(reader, &byte, 1), 0) << "the FIFO received text";
    close(reader);
    expectFailureMessages(outcome, true, cannotWrite(report), "", "a FIFO");
}

// ---------------------------------------------------------------------------
// Signals while a program waits.

struct Waiting {
    const char* what;
    const char* program;
    bool onTheServer;  // else kelvory, waiting to open a FIFO as its combinations file
};

TEST_F(OutputDocuments, ASignalEndsTheRunWithoutDebris)
{
    const Waiting waits[] = {
        {"tressik on the server", "tressik", true},
        {"pordin on the server", "pordin", true},
        {"kelvory opening a FIFO", "kelvory", false},
    };
    for (const Waiting& wait : waits) {
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            std::string what = std::string(wait.what) + ", " + strsignal(signal);
            std::string folder = freshCase(As::Tester);
            std::string target = folder + "/doc";
            writeFile(target, "earlier text\n");
            std::vector<std::string> args;
            if (wait.onTheServer) {
                args = (std::string(wait.program) == "tressik" ? tressikGraph : pordinGraph)
                           .commandLine(target, folder + "/spare", false);
            } else {
                ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0644), 0);
                args = kelvoryArgs("1", target, folder + "/fifo");
            }
            std::string before = snapshot(folder);

            std::unique_ptr<TableLock> hold;
            if (wait.onTheServer) {
                hold.reset(new TableLock("vesk_output", "fleen1"));
                ASSERT_TRUE(hold->held()) << what;
            }
            Running program(As::Tester, wait.program, args);
            if (wait.onTheServer) {
                ASSERT_TRUE(waitsForTableLock(program.process())) << what;
            } else {
                ASSERT_TRUE(waitsOpeningAFifo(program.pid())) << what;
            }
            kill(program.pid(), signal);
            Outcome outcome = program.finish();
            if (hold)
                hold->release();
            EXPECT_EQ(outcome.signal, signal) << what << ": " << outcome.out << outcome.err;
            EXPECT_EQ(snapshot(folder), before) << what;
        }
    }
}

// A signal the program was started ignoring (as nohup, or a shell's
// background job, starts it) stays ignored: the run goes on and finishes.
TEST_F(OutputDocuments, ASignalIgnoredAtTheStartStaysIgnored)
{
    for (int signal : {SIGHUP, SIGINT}) {
        std::string what = strsignal(signal);
        std::string folder = freshCase(As::Tester);
        std::string target = folder + "/doc";
        writeFile(target, "earlier text\n");
        TableLock hold("vesk_output", "fleen1");
        ASSERT_TRUE(hold.held()) << what;
        ::signal(signal, SIG_IGN);
        Running program(As::Tester, "tressik",
                        tressikGraph.commandLine(target, folder + "/spare", false));
        ::signal(signal, SIG_DFL);
        ASSERT_TRUE(waitsForTableLock(program.process())) << what;
        kill(program.pid(), signal);
        hold.release();
        Outcome outcome = program.finish();
        EXPECT_EQ(outcome.status, 0) << what << ": " << outcome.signal << outcome.out << outcome.err;
        EXPECT_TRUE(readFile(target) == referenceTressik) << what;
        EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"doc", "spare"})) << what;
    }
}

// ---------------------------------------------------------------------------
// Held in the middle of a run, a document reached through a relative link
// in another folder has not touched its file; finished, it was renamed in.

TEST_F(OutputDocuments, WhileARunIsHeldTheFileBehindALinkIsUntouched)
{
    for (const char* program : {"tressik", "kelvory"}) {
        std::string folder = freshCase(As::Tester);
        mkdir((folder + "/links").c_str(), 0755);
        mkdir((folder + "/files").c_str(), 0755);
        std::string file = folder + "/files/doc", link = folder + "/links/doc";
        writeFile(file, "earlier text\n");
        ASSERT_EQ(symlink("../files/doc", link.c_str()), 0);
        struct stat earlier;
        ASSERT_EQ(stat(file.c_str(), &earlier), 0);

        bool graph = std::string(program) == "tressik";
        std::string fifo = folder + "/fifo";
        std::unique_ptr<TableLock> hold;
        std::vector<std::string> args;
        if (graph) {
            hold.reset(new TableLock("vesk_output", "fleen1"));
            ASSERT_TRUE(hold->held());
            args = tressikGraph.commandLine(link, folder + "/spare", false);
        } else {
            ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
            args = kelvoryArgs("1", link, fifo);
        }
        Running run(As::Tester, program, args);
        if (graph) {
            ASSERT_TRUE(waitsForTableLock(run.process())) << program;
        } else {
            ASSERT_TRUE(waitsOpeningAFifo(run.pid())) << program;
        }
        struct stat held;
        ASSERT_EQ(stat(file.c_str(), &held), 0);
        EXPECT_EQ(held.st_ino, earlier.st_ino) << program;
        EXPECT_EQ(readFile(file), "earlier text\n") << program << ": written while held";

        if (graph)
            hold->release();
        else
            EXPECT_TRUE(readFile(fifo) == referenceCombos) << program;
        Outcome outcome = run.finish();
        EXPECT_EQ(outcome.status, 0) << program << ": " << outcome.out << outcome.err;
        struct stat now;
        ASSERT_EQ(stat(file.c_str(), &now), 0);
        EXPECT_NE(now.st_ino, earlier.st_ino) << program << ": not renamed into place";
        EXPECT_TRUE(readFile(file) == (graph ? referenceTressik : referenceReport)) << program;
        EXPECT_EQ(entriesOf(folder + "/files"), std::vector<std::string>{"doc"}) << program;
        struct stat info;
        ASSERT_EQ(lstat(link.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode)) << program;
    }
}

}  // namespace
