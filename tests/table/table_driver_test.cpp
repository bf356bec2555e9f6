// The in-memory table driver, its views and the file and relation managers,
// on a small table of their own.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/error_reporter.h"
#include "platform/base/last_error.h"
#include "platform/table/file_controller.h"
#include "platform/table/table.h"
#include "platform/table/view.h"

namespace {

// The record layout of the People table; field numbers 1 to 3 name id, name and score in that
// order.
struct Person {
    std::int16_t id = 0;
    rt::FixedString<8> name;
    int score = 0;
};

// The one buffer People inserts from and reads into; a read overwrites every field of it.
Person PersonBuffer;

Person Make(std::int16_t id, std::string_view name, int score = 0)
{
    Person p;
    p.id = id;
    p.name = name;
    p.score = score;
    return p;
}
// Three keys: unique ids, unique names compared without regard to letter case, and scores that may
// repeat.
const rt::Key<Person> PersonIdKey{"Person:IdKey", rt::KeyUniqueness::Unique, &Person::id};
const rt::Key<Person> PersonNameKey{"Person:NameKey", rt::KeyUniqueness::Unique, rt::KeyLetterCase::Insensitive,
                                    rt::KeyRole::Secondary, &Person::name};
const rt::Key<Person> PersonScoreKey{"Person:ScoreKey", rt::KeyUniqueness::Duplicates, &Person::score};
// The last list maps field numbers to names, as View and field_name use them.
rt::Table<Person> People{"People", PersonBuffer, {&PersonIdKey, &PersonNameKey, &PersonScoreKey},
                         {{1, "Person:id"}, {2, "Person:name"}, {3, "Person:score"}}};

// Another layout under the same name as People.
struct Other {
    int x = 0;
};
Other OtherBuffer;
// The same name as People in other letter case, with another layout; once People exists, opening
// this one gives InvalidFileName.
rt::Table<Other> OtherPeople{"PEOPLE", OtherBuffer};

class TableTest : public ::testing::Test {
protected:
    // Each test starts with no People table; when there is none, the close and destroy fail and
    // their errors are ignored.
    void SetUp() override
    {
        rt::FileClose(People);
        rt::FileDestroy(People);
    }
    void TearDown() override
    {
        rt::FileClose(People);
        rt::FileDestroy(People);
    }
    // Returns whether FileInsert succeeded; the error is left in LastErrorCode.
    static bool Insert(std::int16_t id, const char* name, int score = 0)
    {
        PersonBuffer = Make(id, name, score);
        return rt::FileInsert(People);
    }
    static std::vector<std::int16_t> ReadIds()
    {
        // A view of field 2 only; ids still come back, since reads fill the whole record.
        rt::View view(People, {2});
        std::vector<std::int16_t> ids;
        // A table that is not open gives an empty list.
        if (!view.open()) return ids;
        view.set();
        while (view.next()) ids.push_back(PersonBuffer.id);
        EXPECT_EQ(rt::LastErrorCode(), rt::RecordNotAvailable);
        view.close();
        return ids;
    }
};

TEST_F(TableTest, OperationsRecordTheirErrors)
{
    struct Step {
        const char* what;
        bool (*run)();
        int error;
    };
    // The steps run in order and each depends on the state the earlier ones left: the table is
    // created, opened read-only, closed, opened shared, then opened exclusively.
    const Step steps[] = {
        {"open before create", [] { return rt::FileOpen(People, rt::kReadWriteDenyNone); }, rt::FileNotFound},
        {"destroy before create", [] { return rt::FileDestroy(People); }, rt::FileNotFound},
        {"close when not open", [] { return rt::FileClose(People); }, rt::FileNotOpen},
        {"create", [] { return rt::FileCreate(People); }, rt::NoError},
        {"insert when not open", [] { return Insert(1, "a"); }, rt::FileNotOpen},
        {"empty when not open", [] { return rt::FileEmpty(People); }, rt::FileNotOpen},
        {"bad access code", [] { return rt::FileOpen(People, 0x05); }, rt::InvalidOpenMode},
        {"bad share code", [] { return rt::FileOpen(People, 0x52); }, rt::InvalidOpenMode},
        {"other layout, same name", [] { return rt::FileOpen(OtherPeople, rt::kReadWriteDenyNone); },
         rt::InvalidFileName},
        {"open read only", [] { return rt::FileOpen(People, rt::kReadOnly | rt::kDenyNone); }, rt::NoError},
        {"open twice", [] { return rt::FileOpen(People, rt::kReadWriteDenyNone); }, rt::FileAlreadyOpen},
        {"insert read only", [] { return Insert(1, "a"); }, rt::AccessDenied},
        {"create while open", [] { return rt::FileCreate(People); }, rt::AccessDenied},
        {"destroy while open", [] { return rt::FileDestroy(People); }, rt::AccessDenied},
        {"close", [] { return rt::FileClose(People); }, rt::NoError},
        {"open shared", [] { return rt::FileOpen(People, rt::kReadWriteDenyNone); }, rt::NoError},
        {"empty when shared", [] { return rt::FileEmpty(People); }, rt::AccessDenied},
        {"insert", [] { return Insert(1, "a"); }, rt::NoError},
        {"close again", [] { return rt::FileClose(People); }, rt::NoError},
        {"open exclusive", [] { return rt::FileOpen(People, rt::kReadWriteDenyAll); }, rt::NoError},
        {"empty when exclusive", [] { return rt::FileEmpty(People); }, rt::NoError},
    };
    for (const Step& step : steps) {
        // A step succeeds exactly when it expects NoError, and a success sets LastErrorCode to
        // NoError too.
        EXPECT_EQ(step.run(), step.error == rt::NoError) << step.what;
        EXPECT_EQ(rt::LastErrorCode(), step.error) << step.what;
    }
    // The one record inserted while the table was shared is gone after the exclusive empty.
    EXPECT_EQ(rt::FileRecords(People), 0u);
}

TEST_F(TableTest, UniqueKeysRefuseDuplicatesAndLeaveTheTableAlone)
{
    rt::FileCreate(People);
    rt::FileOpen(People, rt::kReadWriteDenyNone);
    ASSERT_TRUE(Insert(3, "Ann", 10));
    // Both records share score 10; only the score key allows that.
    ASSERT_TRUE(Insert(1, "Bob", 10)) << "a key with duplicates allowed takes the same score";

    // insert reports through this pointer which key refused the record.
    const rt::KeyBase* violated = nullptr;
    PersonBuffer = Make(3, "Cy", 0);
    // Id 3 is already taken by Ann.
    EXPECT_FALSE(People.instance().insert(&violated));
    EXPECT_EQ(rt::LastErrorCode(), rt::CreatesDuplicateKey);
    EXPECT_EQ(rt::LastErrorText(), "Creates Duplicate Key");
    EXPECT_EQ(violated, &PersonIdKey);

    // Id 4 is new, but "ANN" matches "Ann" under the name key, which ignores case.
    PersonBuffer = Make(4, "ANN", 0);
    EXPECT_FALSE(People.instance().insert(&violated));
    EXPECT_EQ(violated, &PersonNameKey) << "the name key ignores case";

    // Neither refused insert changed the table; ids come back in insertion order, 3 then 1, not in
    // key order.
    EXPECT_EQ(ReadIds(), (std::vector<std::int16_t>{3, 1}));
}

TEST_F(TableTest, ViewReadsInInsertionOrderAndFillsTheWholeRecord)
{
    rt::FileCreate(People);
    rt::View view(People, {2});
    EXPECT_EQ(view.fields(), std::vector<int>{2});
    EXPECT_EQ(People.field_name(2), "Person:name");
    // The table is created but not opened, so the view cannot open.
    EXPECT_FALSE(view.open());
    EXPECT_EQ(rt::LastErrorCode(), rt::FileNotOpen);

    rt::FileOpen(People, rt::kReadWriteDenyNone);
    // Inserted out of id order to show that the view follows insertion order.
    Insert(30, "c", 300);
    Insert(10, "a", 100);
    Insert(20, "b", 200);

    ASSERT_TRUE(view.open());
    ASSERT_TRUE(view.set());
    // Cleared so the checks below see only what next read.
    PersonBuffer = Person{};
    ASSERT_TRUE(view.next());
    EXPECT_EQ(PersonBuffer.id, 30) << "a field the view does not project is read too";
    EXPECT_EQ(PersonBuffer.name.trimmed(), "c");
    EXPECT_EQ(PersonBuffer.score, 300);
    ASSERT_TRUE(view.next());
    ASSERT_TRUE(view.next());
    EXPECT_EQ(PersonBuffer.id, 20);
    // After the third record, next fails with RecordNotAvailable.
    EXPECT_FALSE(view.next());
    EXPECT_EQ(rt::LastErrorCode(), rt::RecordNotAvailable);
    view.set();
    ASSERT_TRUE(view.next());
    EXPECT_EQ(PersonBuffer.id, 30) << "set goes back to the first record";

    // Closing the table under an open view makes its next fail with FileNotOpen.
    rt::FileClose(People);
    EXPECT_FALSE(view.next());
    EXPECT_EQ(rt::LastErrorCode(), rt::FileNotOpen);
    // Closing the view works once; a second close fails.
    EXPECT_TRUE(rt::FileClose(view));
    EXPECT_FALSE(rt::FileClose(view));
}

TEST_F(TableTest, DriverStrings)
{
    rt::TableInstance& table = People.instance();
    // send returns the option's value after the request; without "=" it only reads the value.
    EXPECT_EQ(table.send("QUICKSCAN=off"), "off");
    EXPECT_EQ(table.send("QUICKSCAN"), "off");
    // Option names are matched regardless of letter case.
    EXPECT_EQ(table.send("quickscan=on"), "on");
    EXPECT_TRUE(table.quick_scan());
    EXPECT_EQ(table.send("Recover=10"), "10");
    EXPECT_EQ(table.recover_seconds(), 10);
    // A value that is not a number is ignored and the old value is returned.
    EXPECT_EQ(table.send("Recover=soon"), "10") << "a bad value changes nothing";
    // An unknown option gives an empty string.
    EXPECT_EQ(table.send("NOSUCHOPTION=1"), "");
}

// Open on another thread with code; returns the error it got. The thread's
// instance is released (closing it) when the thread ends.
int OpenOnAnotherThread(unsigned code)
{
    int error = -1;
    // Joining before returning makes the thread's write to error visible, and the end of the
    // thread releases its instance, so its open does not block the next case.
    std::thread([&] {
        rt::FileOpen(People, code);
        error = rt::LastErrorCode();
    }).join();
    return error;
}

TEST_F(TableTest, ThreadsShareContentsAndAccessCodesDecideWhoMayOpen)
{
    rt::FileCreate(People);
    struct Case {
        unsigned mine;
        unsigned theirs;
        int error;
    };
    // mine is opened on this thread and theirs on another while mine stays open; error is what the
    // other open gets. For example, a read-only open that denies writing lets another reader in
    // but refuses a read-write open.
    const Case cases[] = {
        {rt::kReadWriteDenyNone, rt::kReadWriteDenyNone, rt::NoError},
        {rt::kReadWriteDenyAll, rt::kReadWriteDenyNone, rt::AccessDenied},
        {rt::kReadWriteDenyNone, rt::kReadWriteDenyAll, rt::AccessDenied},
        {rt::kReadOnly | rt::kDenyWrite, rt::kReadOnly | rt::kDenyNone, rt::NoError},
        {rt::kReadOnly | rt::kDenyWrite, rt::kReadWriteDenyNone, rt::AccessDenied},
        {rt::kReadWrite | rt::kDenyWrite, rt::kReadOnly | rt::kDenyWrite, rt::AccessDenied},
        {rt::kWriteOnly | rt::kDenyRead, rt::kWriteOnly | rt::kDenyNone, rt::NoError},
    };
    for (const Case& c : cases) {
        // Each case starts with nothing open, since the other thread's instance was released and
        // this one is closed below.
        ASSERT_TRUE(rt::FileOpen(People, c.mine));
        EXPECT_EQ(OpenOnAnotherThread(c.theirs), c.error) << std::hex << c.mine << " then " << c.theirs;
        rt::FileClose(People);
    }

    // A record written on another thread lands in the same shared table.
    std::thread([] {
        rt::FileOpen(People, rt::kReadWriteDenyAll);
        Insert(7, "t2");
        // ends without closing: the end of the thread releases the table
    }).join();
    // Succeeds only because the end of the thread released its exclusive open.
    ASSERT_TRUE(rt::FileOpen(People, rt::kReadWriteDenyAll));
    EXPECT_EQ(ReadIds(), std::vector<std::int16_t>{7}) << "the other thread's record is in the shared table";
}

// ---- managers

class ManagerTest : public TableTest {
protected:
    void SetUp() override
    {
        // Runs the base set-up first, so the manager starts with no table.
        TableTest::SetUp();
        reporter.set_sink([](const rt::ReportedError&) {});
        manager.Setup();
        // Binds the manager to People and to this reporter; FindFileController then finds it for
        // People.
        manager.SetupWithFile(People, reporter);
        // With LAZYOPEN 0, Open reaches the table at once.
        manager.LAZYOPEN = 0;
        manager.BUFFER = &PersonBuffer;
    }
    void TearDown() override
    {
        // Shut down before the base tear-down, so the manager lets go of the table before it is
        // closed and destroyed.
        manager.Shutdown();
        TableTest::TearDown();
    }
    rt::ErrorReporter reporter;
    rt::FileController manager;
};

TEST_F(ManagerTest, OnlyTheOutermostOpenAndCloseReachTheTable)
{
    rt::RelationController relation;
    relation.Setup(manager, 1);
    // No table exists yet; the manager creates it and opens it shared.
    EXPECT_EQ(rt::RelationControllerOpenFiles(relation), rt::FileLevel::Benign);
    EXPECT_TRUE(People.instance().is_open()) << "created on FileNotFound and opened";
    EXPECT_EQ(People.instance().access_code(), rt::kReadWriteDenyNone);
    // USED is 1 while the table is really open and 0 once the last close has closed it.
    EXPECT_EQ(manager.USED, 1);
    EXPECT_EQ(rt::RelationControllerOpenFiles(relation), rt::FileLevel::Benign);
    // The second open only counts.
    EXPECT_EQ(manager.OPENED, 2);
    rt::RelationControllerQuickScanMode(relation, true, true);
    EXPECT_TRUE(People.instance().quick_scan());
    rt::RelationControllerCloseFiles(relation);
    EXPECT_TRUE(People.instance().is_open());
    rt::RelationControllerCloseFiles(relation);
    EXPECT_FALSE(People.instance().is_open());
    EXPECT_EQ(manager.USED, 0);
    // An extra close changes nothing, and the count stays at zero.
    EXPECT_EQ(rt::RelationControllerCloseFiles(relation), rt::FileLevel::Benign) << "a close too many does nothing";
    EXPECT_EQ(manager.OPENED, 0);
    EXPECT_TRUE(reporter.history().empty());
}

TEST_F(ManagerTest, RefusedOpenRetriesWithRecoverThenReportsAndDoesNotCount)
{
    // Created first so the refusal is AccessDenied, not File Not Found.
    rt::FileCreate(People);
    std::atomic<bool> held{false}, done{false};
    std::thread holder([&] {
        rt::FileOpen(People, rt::kReadWriteDenyAll);
        held = true;
        while (!done) std::this_thread::yield();
    });
    while (!held) std::this_thread::yield();

    // The manager tries, sends "Recover=10" to the table, tries again, then reports once and
    // returns Notify.
    EXPECT_EQ(manager.Open(), rt::FileLevel::Notify);
    EXPECT_EQ(manager.OPENED, 0);
    EXPECT_EQ(People.instance().recover_seconds(), 10) << "\"Recover=10\" was sent before the second try";
    ASSERT_EQ(reporter.history().size(), 1u);
    EXPECT_EQ(reporter.history()[0].title, "File Error");
    EXPECT_EQ(reporter.history()[0].text, "Could not open People: Access Denied (error 5).");
    EXPECT_EQ(rt::LastErrorCode(), rt::AccessDenied);

    done = true;
    holder.join();
    // With the holder gone, the same manager opens the table and counts the open.
    EXPECT_EQ(manager.Open(), rt::FileLevel::Benign);
    EXPECT_EQ(manager.OPENED, 1);
}

TEST_F(ManagerTest, WithoutCreateAMissingTableIsReported)
{
    // With CREATE 0 a missing table is not created, so the open fails and is reported.
    manager.CREATE = 0;
    EXPECT_EQ(manager.Open(), rt::FileLevel::Notify);
    ASSERT_EQ(reporter.history().size(), 1u);
    EXPECT_EQ(reporter.history()[0].text, "Could not open People: File Not Found (error 2).");
}

TEST_F(ManagerTest, PlainInsertKeepsItsFailureToItself)
{
    // The description given here is what last_error reports as the key.
    manager.RegisterKey(PersonIdKey, "Person:IdKey (id)", rt::AutoNumber::No);
    // Before Open the insert fails with FileNotOpen; the code is kept on the manager.
    EXPECT_EQ(rt::FileControllerInsertRecordPlain(manager), rt::FileLevel::Notify);
    EXPECT_EQ(manager.last_error().code, rt::FileNotOpen);

    manager.Open();
    PersonBuffer = Make(1, "a", 0);
    EXPECT_EQ(rt::FileControllerInsertRecordPlain(manager), rt::FileLevel::Benign);
    // A successful insert clears the manager's last error.
    EXPECT_EQ(manager.last_error().code, 0);
    // The id stays 1, so only the unique id key is broken.
    PersonBuffer.name = "b";
    EXPECT_EQ(rt::FileControllerInsertRecordPlain(manager), rt::FileLevel::Notify);
    EXPECT_EQ(manager.last_error().code, rt::CreatesDuplicateKey);
    EXPECT_EQ(manager.last_error().text, "Creates Duplicate Key");
    EXPECT_EQ(manager.last_error().key, "Person:IdKey (id)");
    // Neither failure reaches the reporter.
    EXPECT_TRUE(reporter.history().empty());
    EXPECT_EQ(ReadIds(), std::vector<std::int16_t>{1});
}

TEST_F(ManagerTest, LazyOpenWaitsForTheFirstInsert)
{
    // With LAZYOPEN 1, Open only counts; the first insert opens the table.
    manager.LAZYOPEN = 1;
    manager.Open();
    EXPECT_EQ(manager.OPENED, 1);
    EXPECT_FALSE(People.instance().is_open());
    PersonBuffer = Make(5, "e", 0);
    EXPECT_EQ(manager.InsertRecordPlain(), rt::FileLevel::Benign);
    EXPECT_TRUE(People.instance().is_open());
    // Close after a single open closes the table the insert opened.
    manager.Close();
    EXPECT_FALSE(People.instance().is_open());
}

TEST_F(ManagerTest, ShutdownReleasesAnOpenTableAndTheThreadForgetsTheManager)
{
    // SetupWithFile registered the manager for People on this thread.
    EXPECT_EQ(rt::FindFileController(People), &manager);
    manager.Open();
    manager.Open();
    // Shutdown closes the table even with two opens outstanding, zeroes the count, marks the
    // manager killed and unregisters it.
    manager.Shutdown();
    EXPECT_FALSE(People.instance().is_open());
    EXPECT_EQ(manager.OPENED, 0);
    EXPECT_EQ(manager.KILLED, 1);
    EXPECT_EQ(rt::FindFileController(People), nullptr);
}

} // namespace
