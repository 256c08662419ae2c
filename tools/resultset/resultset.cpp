/*
 * Runs SQL statements over MySQL connections and gives cursor access to the stored rows. A
 * statement is built in query and sent by store(), which fetches the whole result before
 * returning; next(), prev() and seek() then move a row index, and get() copies a field into a
 * Variant. Copies of a ResultSet share the stored rows but move their own cursors. Connections
 * stay open until the process ends. A failed statement or an access out of range ends the run
 * through failRun.
 */
#include "resultset.h"

#include <mysql.h>

#include "failure.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>

namespace {

[[noreturn]] void failToExecute(const std::string& errorText, const std::string& statement)
{
    failRun("Failure to execute: \n\t" + errorText + "\n" + "\n\tOn query: \"" + statement +
            "\"");
}

// Every record opened, so that each stays reachable and is closed only as
// the process ends, and the statements still to be sent before that.
struct OpenConnections {
    std::vector<MYSQL*> records;
    // Keyed by a rising token, so the statements are sent in the order they were registered.
    std::map<int, std::pair<MYSQL*, std::string>> atExit;
    int nextAtExit = 0;
    // The order matters: pending statements need open connections, and the library may be shut
    // down only after the last one is closed.
    ~OpenConnections()
    {
        for (const auto& pending : atExit) {
            const std::string& statement = pending.second.second;
            mysql_real_query(pending.second.first, statement.data(), statement.size());
        }
        for (MYSQL* record : records) {
            mysql_close(record);
            delete record;
        }
        mysql_library_end();
    }
};

OpenConnections& openConnections()
{
    // Built on first use and destroyed during normal process exit, which is when the pending
    // statements are sent.
    static OpenConnections open;
    return open;
}

}  // namespace

// One stored result with the address of every row and the length of every
// field, so that each cursor is a plain row index.
struct StoredResult {
    MYSQL_RES* res = nullptr;
    // These point into memory owned by res, so they are valid just as long as this object lives.
    std::vector<MYSQL_ROW> rows;
    // With 3 columns, field 1 of row 2 has its length at 2 * 3 + 1 = 7.
    std::vector<unsigned long> lengths;  // row by row, one per column
    unsigned int columns = 0;
    ~StoredResult()
    {
        if (res)
            mysql_free_result(res);
    }
};

// ---- Variant ----

static char* copyText(const char* text, std::size_t length)
{
    if (!text)
        return nullptr;
    // The extra byte holds a terminator, which lets atof read the copy. The length is kept
    // separately, so zero bytes inside a field survive.
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

Variant::Variant() : data(nullptr), length(0) {}

Variant::Variant(const char* datap) : Variant(datap, datap ? std::strlen(datap) : 0) {}

Variant::Variant(const char* datap, std::size_t size)
    : data(copyText(datap, size)), length(datap ? size : 0)
{
}

Variant::Variant(const Variant& other) : Variant(other.data, other.length) {}

Variant::~Variant()
{
    delete[] data;
}

Variant Variant::operator=(const Variant& other)
{
    if (this != &other) {
        // Copied before the old text is deleted, so a failed allocation leaves this value intact.
        char* copy = copyText(other.data, other.length);
        delete[] data;
        data = copy;
        length = other.length;
    }
    return *this;
}

Variant::operator std::string() const
{
    return data ? std::string(data, length) : std::string();
}

Variant::operator double() const
{
    // Takes the leading number, so "12.5kg" gives 12.5. Text without one gives 0, as does a null
    // value.
    return data ? std::atof(data) : 0.0;
}

std::ostream& operator<<(std::ostream& stream, Variant v)
{
    return stream << static_cast<std::string>(v);
}

// ---- Connection ----

Connection::Connection(MYSQL* record) : mysql(record) {}

MYSQL* Connection::record() const
{
    return mysql;
}

// ---- ResultSet ----

ResultSet::ResultSet() : ResultSet(static_cast<MYSQL*>(nullptr)) {}

ResultSet::ResultSet(Connection* conn_p) : ResultSet(conn_p ? conn_p->record() : nullptr) {}

// Row -1 stands before the first row, so the first next() lands on row 0.
ResultSet::ResultSet(MYSQL* conn_p) : numrows(0), currentrow(-1), conn(conn_p), row(nullptr) {}

ResultSet::ResultSet(const std::string& q, Connection* conn_p) : ResultSet(conn_p)
{
    query << q;
    store();
}

// The statement being built in query is not copied; the new object starts with an empty one.
ResultSet::ResultSet(const ResultSet& other)
    : numrows(other.numrows),
      currentrow(other.currentrow),
      conn(other.conn),
      result(other.result),
      row(other.row),
      names(other.names),
      thisquery(other.thisquery)
{
}

ResultSet ResultSet::operator=(const ResultSet& other)
{
    numrows = other.numrows;
    currentrow = other.currentrow;
    conn = other.conn;
    result = other.result;
    row = other.row;
    names = other.names;
    thisquery = other.thisquery;
    return *this;
}

ResultSet::~ResultSet() = default;

Connection ResultSet::makeConn(const std::string& host, const std::string& user,
                               const std::string& pass, const std::string& db)
{
    MYSQL* record = new MYSQL;
    mysql_init(record);
    // Recorded before connecting, so the record is also closed and freed when the connection fails
    // and the run ends.
    openConnections().records.push_back(record);
    if (!mysql_real_connect(record, host.c_str(), user.c_str(), pass.c_str(), db.c_str(), 0, "", 0)) {
        failRun("Failed to connect to database: Error: " + std::string(mysql_error(record)),
                std::cerr);
    }
    return Connection(record);
}

int ResultSet::sendAtExit(Connection& conn, const std::string& statement)
{
    OpenConnections& open = openConnections();
    // Tokens are not reused, so withdrawing one twice erases nothing the second time.
    int token = open.nextAtExit++;
    open.atExit[token] = {conn.record(), statement};
    return token;
}

void ResultSet::withdrawAtExit(int token)
{
    openConnections().atExit.erase(token);
}

void ResultSet::setConn(MYSQL* newconn)
{
    conn = newconn;
}

MYSQL* ResultSet::getConn() const
{
    return conn;
}

std::string ResultSet::escapedLiteral(const std::string& text) const
{
    // In the worst case each byte gains a backslash, and the library adds a terminator: 4 bytes
    // need room for 9. The connection must be set, because escaping depends on its character set.
    std::string escaped(text.size() * 2 + 1, '\0');
    unsigned long length = mysql_real_escape_string(conn, &escaped[0], text.data(), text.size());
    escaped.resize(length);
    return "'" + escaped + "'";
}

// A backtick inside the name is doubled so that it cannot end the identifier: a`b becomes `a``b`.
std::string ResultSet::quotedIdentifier(const std::string& name)
{
    std::string quoted = "`";
    for (char c : name) {
        if (c == '`')
            quoted += '`';
        quoted += c;
    }
    return quoted + "`";
}

void ResultSet::store()
{
    // The text is cleared after sending, so the same object can build its next statement from
    // nothing. storeNoRes() leaves it in place.
    storeQuery(query.str());
    clear();
}

void ResultSet::storeNoRes()
{
    storeQuery(query.str());
}

void ResultSet::clear()
{
    query.str(std::string());
    query.clear();
}

std::string ResultSet::print() const
{
    return query.str();
}

void ResultSet::storeQuery(const std::string& q)
{
    // Kept apart from query, which store() empties, so later error messages can still quote the
    // statement.
    thisquery = q;
    names.clear();
    currentrow = -1;
    row = nullptr;

    mysql_real_query(conn, q.data(), q.size());
    std::string error = mysql_error(conn);
    if (!error.empty())
        failToExecute(error, thisquery);
    // A statement such as COMMIT yields no columns and so has nothing to store.
    if (mysql_field_count(conn) == 0)
        return;

    // A new object rather than a refill of the old one, whose rows may still be in use by copies
    // of this ResultSet.
    auto stored = std::make_shared<StoredResult>();
    stored->res = mysql_store_result(conn);
    if (!stored->res) {
        error = mysql_error(conn);
        failToExecute(error.empty() ? "no result could be stored" : error, thisquery);
    }
    my_ulonglong count = mysql_num_rows(stored->res);
    stored->columns = mysql_num_fields(stored->res);
    stored->rows.reserve(count);
    stored->lengths.reserve(count * stored->columns);
    while (MYSQL_ROW fetched = mysql_fetch_row(stored->res)) {
        stored->rows.push_back(fetched);
        // The library's length array describes just the row last fetched, so it is copied before
        // the next fetch. The row addresses stay valid until the result is freed.
        const unsigned long* lengths = mysql_fetch_lengths(stored->res);
        stored->lengths.insert(stored->lengths.end(), lengths, lengths + stored->columns);
    }
    result = stored;
    numrows = count > static_cast<my_ulonglong>(INT_MAX) ? INT_MAX : static_cast<int>(count);

    for (unsigned int i = 0; i < stored->columns; ++i)
        names.push_back(mysql_fetch_field(stored->res)->name);
}

int ResultSet::tell() const
{
    return currentrow;
}

int ResultSet::size() const
{
    return numrows;
}

void ResultSet::fetchCurrent()
{
    row = result->rows[currentrow];
}

bool ResultSet::next()
{
    // An empty result ends the run instead of returning false, so callers that accept one test
    // size() first.
    if (numrows == 0)
        failRun("No rows in query \"" + thisquery);
    // The cursor stays on the last row: with 3 rows, next() succeeds for rows 0, 1 and 2, then
    // returns false with row 2 still readable.
    if (currentrow >= numrows - 1)
        return false;
    ++currentrow;
    fetchCurrent();
    return true;
}

bool ResultSet::prev()
{
    if (currentrow <= 0)
        return false;
    --currentrow;
    fetchCurrent();
    return true;
}

bool ResultSet::seek(int idx)
{
    if (idx < 0 || idx >= numrows)
        failRun("Seek to row " + std::to_string(idx) + " failed in query \"" + thisquery + "\"");
    currentrow = idx;
    fetchCurrent();
    return true;
}

void ResultSet::rewind()
{
    seek(0);
}

Variant ResultSet::get(int idx) const
{
    // Also catches a read before the first next(), when the row is still -1.
    if (currentrow < 0 || currentrow >= numrows)
        failRun("Row " + std::to_string(currentrow) + " out of bounds in query \"" + thisquery +
                "\"");
    if (idx < 0 || idx >= static_cast<int>(names.size()))
        failRun("Field " + std::to_string(idx) + " out of bounds in query \"" + thisquery + "\"");
    // A null pointer here is SQL NULL. It becomes a Variant without data, while an empty text
    // keeps a pointer and length 0.
    if (!row[idx])
        return Variant();
    return Variant(row[idx], result->lengths[std::size_t(currentrow) * result->columns + idx]);
}

Variant ResultSet::get(const std::string& name) const
{
    return get(fieldNumber(name));
}

Variant ResultSet::operator[](int idx) const
{
    return get(idx);
}

Variant ResultSet::operator[](const std::string& name) const
{
    return get(name);
}

int ResultSet::fieldNumber(const std::string& name) const
{
    // Names are compared case-sensitively, and if two columns share a name the first is taken.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    failRun("No field \"" + name + "\" in \"" + thisquery + "\"");
}

// ---- Snapshots ----

void beginSnapshot(Connection& conn)
{
    // The isolation level applies to the next transaction, so it must be sent before the start.
    // The snapshot is taken at the start itself, not at the first read, and covers queries on this
    // same connection until endSnapshot().
    ResultSet rs(&conn);
    // Only repeatable read keeps one snapshot for the whole transaction,
    // whatever the server's default isolation level.
    rs.query << "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ";
    rs.store();
    rs.query << "START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY";
    rs.store();
}

void endSnapshot(Connection& conn)
{
    ResultSet rs(&conn);
    rs.query << "COMMIT";
    rs.store();
}

void failResultsTableChanged(const std::string& table)
{
    failRun("The results table \"" + table + "\" changed while the report was being made.");
}
