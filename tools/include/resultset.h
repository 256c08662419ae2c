// The suite's only road to the MySQL server: connections, one statement at a
// time, whole stored results walked with a cursor, single field values.
// Every database failure is reported here and ends the process with status 1.
#ifndef RESULTSET_H
#define RESULTSET_H

#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

// The client library's own types, declared so that callers need not include it.
typedef struct st_mysql MYSQL;

typedef unsigned char byte;

// One field value: an owned copy of its text, or null for SQL NULL. The text
// keeps its stored length, NUL bytes included.
class Variant {
public:
    Variant();                          // a null value
    explicit Variant(const char* datap);  // null pointer gives a null value
    Variant(const char* datap, std::size_t size);  // the first size bytes
    Variant(const Variant& other);      // deep copy
    ~Variant();
    Variant operator=(const Variant& other);  // copies the text; returns a copy
    operator std::string() const;       // the whole text; "" for NULL
    operator double() const;            // atof of the text; 0 for NULL

private:
    char* data;  // NUL-terminated copy of the field text; null for SQL NULL
    std::size_t length;  // bytes of text before the terminating NUL
};

// Writes the raw text of v (nothing for NULL).
std::ostream& operator<<(std::ostream& stream, Variant v);

// A handle to one open connection record. Copies refer to the same record;
// the connection stays open until the process ends.
class Connection {
public:
    explicit Connection(MYSQL* record = nullptr);
    MYSQL* record() const;  // the client library's connection record

private:
    MYSQL* mysql;
};

struct StoredResult;

// The stored result of the last statement run on one connection, with a row
// cursor. Copies share the stored rows and each keeps its own cursor.
class ResultSet {
public:
    ResultSet();                                  // no connection, nothing run
    explicit ResultSet(Connection* conn_p);       // statements run on *conn_p
    explicit ResultSet(MYSQL* conn_p);            // the same, from getConn()
    ResultSet(const std::string& q, Connection* conn_p);  // and runs q at once
    ResultSet(const ResultSet& other);            // shares rows; empty query
    ResultSet operator=(const ResultSet& other);  // keeps its own pending text
    ~ResultSet();

    // Opens a connection and gives its session the settings the suite's
    // statements are written for, whatever the server's defaults or its
    // init_connect made of it; failure ends the process with status 1.
    static Connection makeConn(const std::string& host, const std::string& user,
                               const std::string& pass, const std::string& db);

    void setConn(MYSQL* newconn);   // replaces the connection
    MYSQL* getConn() const;         // the connection statements run on

    // Safe placement of outside text into statement text.
    std::string escapedLiteral(const std::string& text) const;  // '...' escaped on this connection
    static std::string quotedIdentifier(const std::string& name);  // `...` with ` doubled

    void store();        // runs the pending text, then clears it

    // The server's answer to a statement it may refuse, where a refusal
    // is a verdict for the caller rather than the end of the run.
    enum class Verdict {
        Accepted,
        Denied,    // the user lacks a right the statement needs
        Rejected,  // refused for any other reason
    };
    Verdict judge();          // runs the pending text, then clears it
    Verdict judgePrepared();  // only prepares it (nothing runs), then clears it
    // Ends the run with the library's failure message for the statement
    // judge or judgePrepared last refused.
    [[noreturn]] void failRefused() const;
    void storeNoRes();   // runs the pending text and keeps it
    void clear();        // empties the pending text
    std::string print() const;  // the pending text
    void storeQuery(const std::string& q);  // runs q and stores its result

    int tell() const;    // current row index; -1 before the first row
    int size() const;    // rows of the last stored result
    bool next();         // advances; false (and stays) after the last row
    bool prev();         // moves back one row
    bool seek(int idx);  // makes row idx current
    void rewind();       // seek(0): the first row becomes current

    Variant get(int idx) const;                 // field idx of the current row
    Variant get(const std::string& name) const; // field by column name
    Variant operator[](int idx) const;
    Variant operator[](const std::string& name) const;
    int fieldNumber(const std::string& name) const;  // exact, case-sensitive

    std::ostringstream query;  // the pending statement text

protected:
    int numrows;
    int currentrow;
    MYSQL* conn;
    std::shared_ptr<StoredResult> result;  // rows shared by every copy
    char** row;                            // the current row's field texts
    std::vector<std::string> names;
    std::string thisquery;

private:
    void fetchCurrent();
    bool send(const std::string& q);  // false when refused, the reason in refusal
    void keepResult();                // stores the result of the statement just sent

    unsigned int refusalNumber = 0;
    std::string refusal;
};

// Snapshots: every statement on conn from beginSnapshot to endSnapshot reads
// the database as it stood when the snapshot began, in one read-only
// transaction, however the tables change meanwhile. A table dropped or
// recreated since fails the next statement that reads it, with the
// server's reason. Ending the snapshot lets others drop the tables it read.
void beginSnapshot(Connection& conn);
void endSnapshot(Connection& conn);

// Ends the run with one message and status 1 unless the server conn
// reaches takes writes: a server marked read-only (a replica, say) is
// refused whatever the user's rights, before anything is written.
void requireWritableServer(Connection& conn);

#endif
