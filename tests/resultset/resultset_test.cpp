/*
 * Exercises ResultSet and Connection against a live server, using the table five that the suite's
 * set-up recreates. A statement is streamed into query and run by store, storeNoRes or one of the
 * judging calls, or it is handed to the constructor, which runs it at once; a cursor then walks
 * the rows. Most failures end the process, so those tests run in a child and compare its status
 * and output. Several tests rely on five holding exactly its five rows, so whatever adds rows has
 * to take them out again.
 */
#include "numbers.h"
#include "resultset.h"
#include "support.h"

#include <gtest/gtest.h>

namespace {

Connection connectOutput()
{
    return ResultSet::makeConn("127.0.0.1", "root", testPassword(), "vesk_output");
}

// Runs body in a child and expects it to end with status 1 after writing
// exactly message to standard output and nothing to standard error.
void expectFailure(const std::function<void()>& body, const std::string& message)
{
    // The code under test exits on failure, which would end the test program too; in a child it
    // can be observed.
    Outcome outcome = runInChild(body);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, message);
    EXPECT_EQ(outcome.err, "");
}

class ResultSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The values of v cover the conversions to a number: plain letters, NULL, and text that
        // starts with digits.
        sql("vesk_output",
            "DROP TABLE IF EXISTS five; CREATE TABLE five (n INT, v VARCHAR(10));"
            "INSERT INTO five VALUES (0,'a'),(1,'b'),(2,NULL),(3,'12abc'),(4,'abc');");
    }
};

TEST_F(ResultSetTest, FieldsReadAsTextAndNumbers)
{
    Connection conn = connectOutput();
    ResultSet rs(&conn);
    rs.query << "SELECT n, v, n * 2 FROM five ORDER BY n";
    rs.store();
    ASSERT_EQ(rs.size(), 5);
    // After store the cursor stands before the first row, at -1, so the first next moves to row 0.
    EXPECT_EQ(rs.tell(), -1);
    std::vector<std::string> texts;
    std::vector<double> numbers;
    while (rs.next()) {
        texts.push_back(rs["v"]);
        numbers.push_back(rs.get("v"));
        EXPECT_EQ(static_cast<double>(rs[2]), 2 * static_cast<double>(rs.get(0)));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"a", "b", "", "12abc", "abc"}));
    // NULL reads as empty text and as 0. A number is taken from the leading digits, so "12abc"
    // gives 12 and "abc" gives 0.
    EXPECT_EQ(numbers, (std::vector<double>{0, 0, 0, 12, 0}));
    // A column without an alias goes by the text of its expression.
    EXPECT_EQ(rs.fieldNumber("n * 2"), 2);
}

TEST_F(ResultSetTest, FieldsKeepTheirStoredLength)
{
    Connection conn = connectOutput();
    ResultSet rs(&conn);
    rs.query << "SELECT CONCAT('fleen', CHAR(0), 'x') AS t, CONCAT('12', CHAR(0), '34') AS n, ''"
                " AS e";
    rs.store();
    ASSERT_TRUE(rs.next());
    // The length is given because a string built from the bare literal would stop at the nul after
    // "fleen".
    EXPECT_EQ(static_cast<std::string>(rs["t"]), std::string("fleen\0x", 7));
    // Reading a number stops at the nul, so the digits behind it do not make this 1234.
    EXPECT_EQ(static_cast<double>(rs["n"]), 12);
    EXPECT_EQ(static_cast<std::string>(rs["e"]), "");
    std::ostringstream out;
    out << rs["t"];
    EXPECT_EQ(out.str(), std::string("fleen\0x", 7));

    // Placed back into a statement, the text reaches the server whole.
    std::string text = rs["t"];
    rs.query << "SELECT HEX(" << rs.escapedLiteral(text) << ") AS h";
    rs.store();
    rs.next();
    // Seven bytes: 66 6C 65 65 6E for "fleen", 00 for the nul and 78 for "x".
    EXPECT_EQ(static_cast<std::string>(rs["h"]), "666C65656E0078");
}

TEST_F(ResultSetTest, AJudgedStatementGivesTheServersVerdict)
{
    // reader may select from five and nothing else, so its other statements are refused for want
    // of rights and not for their content.
    sql("mysql", "CREATE OR REPLACE USER reader@'%' IDENTIFIED BY 'pw';"
                 "GRANT SELECT ON vesk_output.five TO reader@'%';");
    Connection root = connectOutput();
    Connection reader = ResultSet::makeConn("127.0.0.1", "reader", "pw", "vesk_output");
    struct Case {
        Connection* conn;
        bool prepareOnly;
        std::string statement;
        ResultSet::Verdict verdict;
    };
    using V = ResultSet::Verdict;
    // The ALTER would also fail for root, as column n exists already; for reader the missing right
    // is what counts, so the verdict is Denied and not Rejected.
    for (const Case& c : {Case{&root, true, "INSERT INTO five (n) VALUES (9)", V::Accepted},
                          Case{&root, false, "SELECT * FROM no_such_table", V::Rejected},
                          Case{&root, true, "INSERT INTO five (nope) VALUES (9)", V::Rejected},
                          Case{&reader, true, "INSERT INTO five (n) VALUES (9)", V::Denied},
                          Case{&reader, false, "ALTER TABLE five ADD COLUMN n INT", V::Denied},
                          Case{&reader, false, "CREATE TEMPORARY TABLE t (n INT)", V::Denied}}) {
        ResultSet rs(c.conn);
        rs.query << c.statement;
        // judgePrepared has the server check the statement without running it, while judge runs
        // it. Neither ends the process on a refusal, and both use up the pending text, as the
        // empty print below shows.
        EXPECT_EQ(c.prepareOnly ? rs.judgePrepared() : rs.judge(), c.verdict) << c.statement;
        EXPECT_EQ(rs.print(), "") << c.statement;
    }
    // Only prepared, the insert ran nowhere.
    EXPECT_EQ(sql("vesk_output", "SELECT COUNT(*) FROM five"), "5\n");

    // An accepted statement keeps its result like store.
    ResultSet rs(&root);
    rs.query << "SELECT n FROM five ORDER BY n";
    ASSERT_EQ(rs.judge(), ResultSet::Verdict::Accepted);
    EXPECT_EQ(rs.size(), 5);

    // judge keeps the server's refusal, and failRefused then ends the process with the same form
    // of message that a failed store gives.
    expectFailure(
        [] {
            Connection conn = connectOutput();
            ResultSet rs(&conn);
            rs.query << "SELECT * FROM no_such_table";
            rs.judge();
            rs.failRefused();
        },
        "Failure to execute: \n\tTable 'vesk_output.no_such_table' doesn't exist\n"
        "\n\tOn query: \"SELECT * FROM no_such_table\"\n");
}

// The session every connection starts with, whatever the server's
// defaults or an init_connect made of it.
TEST_F(ResultSetTest, EveryConnectionGetsTheSessionTheStatementsAssume)
{
    const std::string session =
        "SELECT @@autocommit, @@sql_select_limit, @@sql_mode, @@character_set_client,"
        " @@character_set_connection, @@character_set_results, @@collation_connection,"
        " @@wsrep_sync_wait";
    // 18446744073709551615 is 2 to the power of 64 less 1, the largest limit, which means that
    // selects are not cut short.
    const std::string plain = "1\t18446744073709551615\tSTRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_"
                              "ZERO,NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION\tutf8mb4\tutf8mb4"
                              "\tutf8mb4\tutf8mb4_general_ci\t0\n";
    sql("mysql", "CREATE OR REPLACE USER plain@'%' IDENTIFIED BY 'pw';"
                 "GRANT SELECT ON vesk_output.* TO plain@'%';");
    // Opens a new connection at each call, because changed global values reach only sessions that
    // start afterwards. The loop bound of 8 must match the number of variables selected in
    // session.
    auto sessionOf = [&](const std::string& user, const std::string& pass) {
        Connection conn = ResultSet::makeConn("127.0.0.1", user, pass, "vesk_output");
        ResultSet rs(&conn);
        rs.query << session;
        rs.store();
        rs.next();
        std::string values;
        for (int i = 0; i < 8; ++i)
            values += (i ? "\t" : "") + std::string(rs[i]);
        return values + "\n";
    };
    EXPECT_EQ(sessionOf("root", testPassword()), plain);
    EXPECT_EQ(sessionOf("plain", "pw"), plain);

    // init_connect runs for an ordinary user only. A character set other
    // than the one the client library agreed would change the bytes of text
    // and what its escaping means.
    sql("mysql", "SET GLOBAL autocommit = 0, GLOBAL sql_select_limit = 5,"
                 " GLOBAL sql_mode = 'ONLY_FULL_GROUP_BY,ANSI_QUOTES,NO_BACKSLASH_ESCAPES',"
                 " GLOBAL init_connect = 'SET NAMES sjis';");
    std::string root = sessionOf("root", testPassword());
    std::string user = sessionOf("plain", "pw");
    // Both sessions are read first and the defaults put back before anything is compared, so a
    // mismatch does not leave the altered globals to later tests.
    sql("mysql", "SET GLOBAL autocommit = DEFAULT, GLOBAL sql_select_limit = DEFAULT,"
                 " GLOBAL sql_mode = DEFAULT, GLOBAL init_connect = DEFAULT;");
    // Autocommit, the row limit and the character set are overridden. Of the mode,
    // ONLY_FULL_GROUP_BY is removed and NO_ENGINE_SUBSTITUTION added, while ANSI_QUOTES and
    // NO_BACKSLASH_ESCAPES stay as the server had them.
    const std::string settled = "1\t18446744073709551615\tANSI_QUOTES,NO_BACKSLASH_ESCAPES,"
                                "NO_ENGINE_SUBSTITUTION\tutf8mb4\tutf8mb4\tutf8mb4"
                                "\tutf8mb4_general_ci\t0\n";
    EXPECT_EQ(root, settled);
    EXPECT_EQ(user, settled);
}

TEST_F(ResultSetTest, CursorStaysOnTheLastRow)
{
    Connection conn = connectOutput();
    ResultSet rs(&conn);
    rs.query << "SELECT n FROM five ORDER BY n";
    rs.store();
    while (rs.next()) {
    }
    // At the end next returns false without moving, so fields of row 4 stay readable after the
    // loop.
    EXPECT_FALSE(rs.next());
    EXPECT_EQ(rs.tell(), 4);
    EXPECT_EQ(static_cast<double>(rs["n"]), 4);

    // rewind makes row 0 current instead of going back before it. The next call therefore gives
    // row 1, and a plain while loop on next after a rewind would skip the first row.
    rs.rewind();
    EXPECT_EQ(rs.tell(), 0);
    EXPECT_EQ(static_cast<double>(rs["n"]), 0);
    ASSERT_TRUE(rs.next());
    EXPECT_EQ(static_cast<double>(rs["n"]), 1);
    EXPECT_TRUE(rs.prev());
    EXPECT_EQ(static_cast<double>(rs["n"]), 0);
    EXPECT_FALSE(rs.prev());
    EXPECT_TRUE(rs.seek(3));
    EXPECT_EQ(static_cast<double>(rs["n"]), 3);
}

TEST_F(ResultSetTest, CopiesShareRowsAndKeepTheirOwnCursor)
{
    Connection conn = connectOutput();
    ResultSet source(&conn);
    source.query << "SELECT n FROM five ORDER BY n";
    source.store();
    while (source.next()) {
    }
    // Text that is pending but not run belongs to this object alone: the copy starts without it,
    // and the rows already held stay readable.
    source.query << "pending";
    ResultSet copy(source);
    EXPECT_EQ(copy.print(), "");
    EXPECT_FALSE(copy.next());
    // The copy takes over the cursor position, here the last row, and from then on moves
    // separately.
    EXPECT_EQ(static_cast<double>(copy["n"]), 4);
    copy.rewind();
    EXPECT_EQ(static_cast<double>(copy["n"]), 0);
    EXPECT_EQ(source.tell(), 4);
    EXPECT_EQ(static_cast<double>(source["n"]), 4);

    ResultSet assigned(&conn);
    assigned.query << "mine";
    assigned = copy;
    // Assignment replaces rows, cursor and connection but leaves the target's own pending text
    // alone.
    EXPECT_EQ(assigned.print(), "mine");
    EXPECT_EQ(assigned.tell(), 0);
    EXPECT_EQ(assigned.getConn(), conn.record());
}

TEST_F(ResultSetTest, StatementsRunWhileAnEarlierResultIsWalked)
{
    Connection conn = connectOutput();
    ResultSet outer("SELECT n FROM five ORDER BY n", &conn);
    int total = 0;
    while (outer.next()) {
        // The inner statement uses the same connection while outer is half walked. That works
        // because outer's rows were fetched in full when it ran.
        ResultSet inner(outer.getConn());
        inner.query << "SELECT COUNT(*) AS c FROM five WHERE n <= " << static_cast<double>(outer["n"]);
        inner.store();
        inner.next();
        total += truncateToInt(inner["c"]);
    }
    // For each n from 0 to 4 the count of rows up to n is n + 1, which adds up to 15.
    EXPECT_EQ(total, 1 + 2 + 3 + 4 + 5);
}

TEST_F(ResultSetTest, PendingTextIsKeptOnlyByStoreNoRes)
{
    Connection conn = connectOutput();
    ResultSet rs(&conn);
    rs.query << "SELECT 1";
    rs.storeNoRes();
    EXPECT_EQ(rs.print(), "SELECT 1");
    // Without this, the next text would be appended to the old and give "SELECT 1SELECT 2 AS two".
    rs.clear();
    EXPECT_EQ(rs.print(), "");
    rs.query << "SELECT 2 AS two";
    rs.store();
    EXPECT_EQ(rs.print(), "");
    rs.next();
    EXPECT_EQ(static_cast<std::string>(rs["two"]), "2");
}

TEST_F(ResultSetTest, FailuresEndTheProcessWithTheirMessage)
{
    const std::string empty = "SELECT n FROM five WHERE n > 100";
    // Two cases run this for real, each adding a row to five; the DELETE at the end of the test
    // removes them.
    const std::string insert = "INSERT INTO five VALUES (9, 'z')";
    struct Case {
        const char* name;
        std::function<void(Connection&)> body;
        std::string message;
    } cases[] = {
        {"next on no rows", [&](Connection& c) { ResultSet rs(empty, &c); rs.next(); },
         "No rows in query \"" + empty + "\n"},
        {"next before any statement", [](Connection& c) { ResultSet rs(&c); rs.next(); },
         "No rows in query \"\n"},
        {"field before any statement", [](Connection& c) { ResultSet rs(&c); rs.get(0); },
         "Row -1 out of bounds in query \"\"\n"},
        {"rewind before any statement", [](Connection& c) { ResultSet rs(&c); rs.rewind(); },
         "Seek to row 0 failed in query \"\"\n"},
        {"rewind on no rows", [&](Connection& c) { ResultSet rs(empty, &c); rs.rewind(); },
         "Seek to row 0 failed in query \"" + empty + "\"\n"},
        {"seek past the end",
         [](Connection& c) { ResultSet rs("SELECT n FROM five", &c); rs.seek(5); },
         "Seek to row 5 failed in query \"SELECT n FROM five\"\n"},
        {"field before the first row",
         [](Connection& c) { ResultSet rs("SELECT n FROM five", &c); rs["n"]; },
         "Row -1 out of bounds in query \"SELECT n FROM five\"\n"},
        {"field index outside the columns",
         [](Connection& c) { ResultSet rs("SELECT n FROM five", &c); rs.next(); rs[1]; },
         "Field 1 out of bounds in query \"SELECT n FROM five\"\n"},
        {"name differing in case",
         [](Connection& c) { ResultSet rs("SELECT n FROM five", &c); rs.next(); rs["N"]; },
         "No field \"N\" in \"SELECT n FROM five\"\n"},
        {"field by index after an insert",
         [&](Connection& c) {
             ResultSet rs("SELECT n FROM five", &c);
             rs.next();
             rs.query << insert;
             rs.store();
             // A statement without rows puts the cursor back to -1 but keeps the earlier size of
             // 5. Status 2 would tell a changed size apart from the expected failure, which has
             // status 1.
             if (rs.size() != 5)
                 std::exit(2);
             rs[0];
         },
         "Row -1 out of bounds in query \"" + insert + "\"\n"},
        {"field by name after an insert",
         [&](Connection& c) {
             ResultSet rs("SELECT n FROM five", &c);
             rs.query << insert;
             rs.store();
             // This call returns instead of ending the process, as the message expected is the one
             // for the unknown name below.
             rs.next();
             rs["n"];
         },
         "No field \"n\" in \"" + insert + "\"\n"},
        {"statement the server rejects",
         [](Connection& c) { ResultSet rs("SELECT n FROM nothing", &c); },
         "Failure to execute: \n\tTable 'vesk_output.nothing' doesn't exist\n\n\tOn query: "
         "\"SELECT n FROM nothing\"\n"},
    };
    for (Case& c : cases) {
        // Every case fails at the same lines inside expectFailure, so the trace names the one at
        // fault.
        SCOPED_TRACE(c.name);
        expectFailure(
            [&] {
                // Opened inside the child, so that parent and child do not share one socket to the
                // server.
                Connection conn = connectOutput();
                c.body(conn);
            },
            c.message);
    }
    sql("vesk_output", "DELETE FROM five WHERE n = 9");
}

TEST_F(ResultSetTest, RefusedLoginWritesOnlyToStandardError)
{
    Outcome outcome = runInChild(
        [] { ResultSet::makeConn("127.0.0.1", "root", "not the password", "vesk_output"); });
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    // rfind with position 0 tests for a prefix; the server's text goes on after the user name, so
    // the rest is left open.
    EXPECT_EQ(outcome.err.rfind("Failed to connect to database: Error: Access denied for user 'root'", 0),
              0u)
        << outcome.err;
    EXPECT_EQ(outcome.err.back(), '\n');
}

TEST_F(ResultSetTest, SafePlacementDeliversTheExactText)
{
    Connection conn = connectOutput();
    ResultSet rs(&conn);
    // The backtick, the quote and the semicolon would each cut the name short or start another
    // statement if it were placed unquoted.
    const std::string table = "odd`name'; DROP TABLE five; --";
    // The nul is added as a single character, since inside a literal it would end the text there.
    const std::string text = std::string("it's \"quoted\" \\ back\\slash ") + '\0' + " nul`)";
    rs.query << "CREATE TABLE " << ResultSet::quotedIdentifier(table) << " (t BLOB)";
    rs.store();
    rs.query << "INSERT INTO " << ResultSet::quotedIdentifier(table) << " VALUES ("
             << rs.escapedLiteral(text) << ")";
    rs.store();
    rs.query << "SELECT HEX(t) AS h, LENGTH(t) AS l FROM " << ResultSet::quotedIdentifier(table);
    rs.store();
    ASSERT_TRUE(rs.next());
    std::string hex;
    // Each byte gives two hex digits, high half first: "i" is 0x69 and gives "69". Comparing in
    // hex keeps quotes, backslashes and the nul out of the comparison itself.
    for (unsigned char c : text) {
        const char digits[] = "0123456789ABCDEF";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    EXPECT_EQ(static_cast<std::string>(rs["h"]), hex);
    EXPECT_EQ(static_cast<double>(rs["l"]), text.size());
    // five still has its rows, so the DROP inside the table name was read as part of the name.
    EXPECT_EQ(sql("vesk_output", "SELECT COUNT(*) FROM five"), "5\n");
    // Here the name stands in a string literal, so its single quote is doubled and its backtick is
    // not; in an identifier it is the other way round.
    EXPECT_EQ(sql("information_schema",
                  "SELECT COUNT(*) FROM TABLES WHERE TABLE_NAME = 'odd`name''; DROP TABLE five; --'"),
              "1\n");
    EXPECT_EQ(ResultSet::quotedIdentifier("a`b"), "`a``b`");
}

}  // namespace
