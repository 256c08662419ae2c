/*
 * Runs SQL statements over the MySQL client library and hands out their rows as copied Variant
 * values. Text gathered in query goes through send(), which records any refusal, and then
 * keepResult(), which buffers the whole result on the client; next(), prev() and seek() only move
 * an index over it. store() ends the process on a refusal, while judge() and judgePrepared()
 * report a verdict. Connections come from makeConn(), which settles the session before anyone else
 * uses it, and they stay open until the process ends.
 */
#include "resultset.h"

#include <mysql.h>
#include <errmsg.h>
#include <mysqld_error.h>

#include "failure.h"
#include "numbers.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace {

[[noreturn]] void failToExecute(const std::string& errorText, const std::string& statement)
{
    failRun("Failure to execute: \n\t" + errorText + "\n" + "\n\tOn query: \"" + statement +
            "\"");
}

// Every record opened, so that each stays reachable and is closed only as
// the process ends.
struct OpenConnections {
    std::vector<MYSQL*> records;
    ~OpenConnections()
    {
        for (MYSQL* record : records) {
            // mysql_close() frees what the record holds but not the record itself, which
            // makeConn() allocated, so the delete has to follow it.
            mysql_close(record);
            delete record;
        }
        // The library may be shut down only after the last connection is closed.
        mysql_library_end();
    }
};

OpenConnections& openConnections()
{
    // Created on the first call and destroyed at normal process exit, which is when the
    // connections are closed.
    static OpenConnections open;
    return open;
}

}  // namespace

// One stored result with the address of every row and the length of every
// field, so that each cursor is a plain row index.
struct StoredResult {
    MYSQL_RES* res = nullptr;
    std::vector<MYSQL_ROW> rows;
    std::vector<unsigned long> lengths;  // row by row, one per column
    unsigned int columns = 0;
    ~StoredResult()
    {
        // Rows point into res, so it is freed only when the last ResultSet sharing this object
        // lets go of it.
        if (res)
            mysql_free_result(res);
    }
};

// The session state the statements are written for, set before any of
// them runs: a site's defaults or init_connect may have changed it.
// - The character set and collation the client library agreed at the
//   handshake, which its escaping assumes and in which text comes back.
// - Every statement commits as it runs; the readers open their own
//   transactions.
// - Every row of a result, not a site's limit (the built-in default is
//   named: "= DEFAULT" would copy the server's global value).
// - The site's SQL mode without ONLY_FULL_GROUP_BY, which refuses grouped
//   statements the readers send; and an engine named in a create statement
//   is used or refused, never silently replaced.
// - On a cluster node, reads wait until the node has applied every write
//   committed anywhere in the cluster before them.
static void settleSession(MYSQL* record)
{
    MY_CHARSET_INFO charset;
    mysql_get_character_set_info(record, &charset);
    ResultSet session(record);
    // The commas put around the mode list let ONLY_FULL_GROUP_BY match at either end too.
    // "ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES" becomes
    // ",ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,NO_ENGINE_SUBSTITUTION,", then loses the first
    // entry, and TRIM takes off the outer commas.
    session.query << "SET NAMES '" << charset.csname << "' COLLATE '" << charset.name << "'"
                  << ", SESSION autocommit = 1"
                  << ", SESSION sql_select_limit = 18446744073709551615"
                  << ", SESSION sql_mode = TRIM(BOTH ',' FROM REPLACE(CONCAT(',', "
                     "@@session.sql_mode, ',NO_ENGINE_SUBSTITUTION,'), "
                     "',ONLY_FULL_GROUP_BY,', ','))";
    session.store();
    // Asked of information_schema, which answers also where the server
    // knows no cluster variables.
    session.query << "select variable_value as wsrep from information_schema.session_variables"
                  << " where variable_name = 'WSREP_ON'";
    session.store();
    // No such variable means no cluster to wait for; next() on the empty result would end the
    // process.
    if (session.size() == 0)
        return;
    session.next();
    if (std::string(session["wsrep"]) != "ON")
        return;
    // Bit 1 makes reads causal; the site's other bits are kept.
    session.query << "SET SESSION wsrep_sync_wait = @@session.wsrep_sync_wait | 1";
    session.store();
}

// ---- Variant ----

static char* copyText(const char* text, std::size_t length)
{
    // Null stays null, so an SQL NULL remains distinct from an empty text inside a Variant.
    if (!text)
        return nullptr;
    // The extra byte holds a terminator, which the conversion to double relies on; the separate
    // length preserves zero bytes inside the text.
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

Variant::Variant() : data(nullptr), length(0) {}

// Measures up to the first zero byte; data that may contain one needs the constructor that takes a
// size.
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
        // Copied before the old text is deleted, so a failed allocation leaves this value as it
        // was.
        char* copy = copyText(other.data, other.length);
        delete[] data;
        data = copy;
        length = other.length;
    }
    return *this;
}

// NULL and empty text both come out as an empty string here.
Variant::operator std::string() const
{
    return data ? std::string(data, length) : std::string();
}

// Reads the leading number and ignores the rest, so "12.5 kg" gives 12.5; NULL or text without a
// leading number gives 0.
Variant::operator double() const
{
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

// The copy shares the stored rows, which keeps its row pointer valid, but moves its own cursor
// from the same position. Statement text still being built in query is not carried over.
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
    // Registered before the connection attempt, so the record has an owner whether or not the
    // attempt succeeds.
    openConnections().records.push_back(record);
    if (!mysql_real_connect(record, host.c_str(), user.c_str(), pass.c_str(), db.c_str(), 0, "", 0)) {
        failRun("Failed to connect to database: Error: " + std::string(mysql_error(record)),
                std::cerr);
    }
    settleSession(record);
    return Connection(record);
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
    // At worst every byte is escaped into two, plus a terminator. For it's, 4 bytes get a buffer
    // of 9; with backslash escaping 5 are used, and the result is 'it\'s' with its quotes.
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
    storeQuery(query.str());
    clear();
}

// Unlike store(), leaves the text in query, so print() still shows it and anything streamed in
// afterwards is appended to it.
void ResultSet::storeNoRes()
{
    storeQuery(query.str());
}

void ResultSet::clear()
{
    // str() empties the text and clear() resets the stream's error flags; neither does the other's
    // work.
    query.str(std::string());
    query.clear();
}

std::string ResultSet::print() const
{
    return query.str();
}

bool ResultSet::send(const std::string& q)
{
    // The old column names and cursor are dropped before sending, so a field cannot be read until
    // a new result is stored and a row is fetched.
    thisquery = q;
    names.clear();
    currentrow = -1;
    row = nullptr;

    mysql_real_query(conn, q.data(), q.size());
    // The error text decides the outcome: empty means accepted. It is copied at once because the
    // next library call on the connection may overwrite it.
    refusal = mysql_error(conn);
    refusalNumber = refusal.empty() ? 0 : mysql_errno(conn);
    return refusal.empty();
}

void ResultSet::storeQuery(const std::string& q)
{
    if (!send(q))
        failRefused();
    keepResult();
}

namespace {

ResultSet::Verdict verdictOf(unsigned int error)
{
    switch (error) {
    case 0:
        return ResultSet::Verdict::Accepted;
    // Missing privileges on a database, table or column are told apart from every other refusal,
    // such as a syntax error.
    case ER_DBACCESS_DENIED_ERROR:
    case ER_TABLEACCESS_DENIED_ERROR:
    case ER_COLUMNACCESS_DENIED_ERROR:
        return ResultSet::Verdict::Denied;
    default:
        return ResultSet::Verdict::Rejected;
    }
}

}  // namespace

// Really executes the statement, and on acceptance its rows can be read as after store(). query is
// cleared whatever the verdict.
ResultSet::Verdict ResultSet::judge()
{
    std::string q = query.str();
    clear();
    // A refusal without a number must not reach verdictOf() as 0, which would count as accepted.
    if (!send(q))
        return verdictOf(refusalNumber ? refusalNumber : CR_UNKNOWN_ERROR);
    keepResult();
    return Verdict::Accepted;
}

// Only has the server prepare the statement, never executes it, so it changes no data and yields
// no rows.
ResultSet::Verdict ResultSet::judgePrepared()
{
    thisquery = query.str();
    clear();
    MYSQL_STMT* statement = mysql_stmt_init(conn);
    if (!statement)
        failToExecute("no statement could be prepared", thisquery);
    bool refused = mysql_stmt_prepare(statement, thisquery.data(), thisquery.size()) != 0;
    // The error text belongs to the statement handle, so it is copied before the handle is closed.
    refusal = refused ? mysql_stmt_error(statement) : "";
    refusalNumber = refused ? mysql_stmt_errno(statement) : 0;
    mysql_stmt_close(statement);
    if (refused && refusal.empty())
        refusal = "the statement could not be prepared";
    return refused ? verdictOf(refusalNumber ? refusalNumber : CR_UNKNOWN_ERROR)
                   : Verdict::Accepted;
}

void ResultSet::failRefused() const
{
    failToExecute(refusal, thisquery);
}

void ResultSet::keepResult()
{
    // Statements such as SET or COMMIT produce no columns, so there is nothing to store and that
    // is no error.
    if (mysql_field_count(conn) == 0)
        return;

    auto stored = std::make_shared<StoredResult>();
    stored->res = mysql_store_result(conn);
    // Columns were announced, so a null result here means that fetching it failed.
    if (!stored->res) {
        std::string error = mysql_error(conn);
        failToExecute(error.empty() ? "no result could be stored" : error, thisquery);
    }
    my_ulonglong count = mysql_num_rows(stored->res);
    stored->columns = mysql_num_fields(stored->res);
    stored->rows.reserve(count);
    stored->lengths.reserve(count * stored->columns);
    while (MYSQL_ROW fetched = mysql_fetch_row(stored->res)) {
        stored->rows.push_back(fetched);
        // The library's length array describes only the row just fetched, so it is copied before
        // the next fetch.
        const unsigned long* lengths = mysql_fetch_lengths(stored->res);
        stored->lengths.insert(stored->lengths.end(), lengths, lengths + stored->columns);
    }
    result = stored;
    // Cursors are int, so a larger count is capped at INT_MAX.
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

// Over three rows the cursor goes 0, 1, 2; the fourth call returns false and leaves it on row 2.
// An empty result ends the process instead, so callers that allow one test size() first.
bool ResultSet::next()
{
    if (numrows == 0)
        failRun("No rows in query \"" + thisquery);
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

// Lands on row 0 itself, so a following next() gives row 1. With no rows, seek() ends the process.
void ResultSet::rewind()
{
    seek(0);
}

Variant ResultSet::get(int idx) const
{
    if (currentrow < 0 || currentrow >= numrows)
        failRun("Row " + std::to_string(currentrow) + " out of bounds in query \"" + thisquery +
                "\"");
    if (idx < 0 || idx >= static_cast<int>(names.size()))
        failRun("Field " + std::to_string(idx) + " out of bounds in query \"" + thisquery + "\"");
    // An SQL NULL arrives as a null pointer and becomes a null Variant.
    if (!row[idx])
        return Variant();
    // Lengths lie row by row: with 2 columns, row 3 and field 1 use element 7. The cast keeps the
    // product from overflowing int.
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
    // The match is case-sensitive, and of two columns with the same name the first is taken.
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    failRun("No field \"" + name + "\" in \"" + thisquery + "\"");
}

// ---- Snapshots ----

void beginSnapshot(Connection& conn)
{
    ResultSet rs(&conn);
    // Only repeatable read keeps one snapshot for the whole transaction,
    // whatever the server's default isolation level.
    rs.query << "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ";
    // This form of SET TRANSACTION applies only to the next transaction, so START TRANSACTION must
    // follow it directly on the same connection.
    rs.store();
    // The snapshot is taken by this statement, not by the first read after it.
    rs.query << "START TRANSACTION WITH CONSISTENT SNAPSHOT, READ ONLY";
    rs.store();
}

// Ends the read transaction; later statements on the connection see current data again.
void endSnapshot(Connection& conn)
{
    ResultSet rs(&conn);
    rs.query << "COMMIT";
    rs.store();
}

void requireWritableServer(Connection& conn)
{
    ResultSet server(&conn);
    server.query << "select @@global.read_only <> 0 as read_only";
    server.store();
    server.next();
    if (truncateToInt(server["read_only"]) != 0)
        failRun("The server is read-only, so nothing was written to it.");
}
