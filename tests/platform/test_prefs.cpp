// The settings store on a real SQLite file: values and types, reopening, killed writers, damaged
// files, and the cost of unchanged writes.
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "flow/first_run.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"

using namespace hh;
namespace fs = std::filesystem;

namespace {

// The raw bits of a float. Comparing with == would fail for NaN, which never equals itself, and
// would take -0 for 0.
std::uint32_t bits(float f) {
  std::uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Reads in binary so that the bytes come back unchanged; a file that can't be opened gives an
// empty string.
std::string readAll(const std::string& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::string& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs SQL on a file with plain SQLite, outside the store.
void rawExec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
  // The message is copied before SQLite's buffer is freed, and the result is asserted only after
  // closing, since a failing ASSERT returns at once and would leave the database open. It returns
  // from this helper only, not from the calling test.
  std::string msg = err ? err : "";
  sqlite3_free(err);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << msg;
}

// Gives each test a temporary folder of its own with a path for the settings file, and collects
// the log lines so that tests can check what was reported.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X characters in place.
    char tmpl[] = "/tmp/hh-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    path = dir + "/prefs.sqlite";
    Debug::SetObserver([this](std::string_view l) { log.emplace_back(l); });
  }
  // The observer holds a pointer to this fixture and the path is static, so both must be reset
  // before the fixture goes away. The error code keeps a failed removal from throwing.
  void TearDown() override {
    Debug::SetObserver(nullptr);
    PrefsModule::SetPath({});
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  bool logged(std::string_view part) const {
    for (auto& l : log)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // Lists the files the store has moved aside. SQLite's -wal and -shm companions are left out, so
  // one moved database counts once.
  std::vector<std::string> asideFiles() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir)) {
      std::string n = e.path().filename().string();
      if (n.find(".corrupt-") != std::string::npos && n.find("-wal") == std::string::npos &&
          n.find("-shm") == std::string::npos)
        out.push_back(e.path().string());
    }
    return out;
  }

  std::string dir, path;
  std::vector<std::string> log;
};

}  // namespace

// A key has one type at a time, that of its last write; reading it as the other type gives zero.
// After setInt 7 and then setFloat 0.75, the int reads 0 and the float 0.75. The same writes go to
// a store in memory and to one on disk.
TEST_F(PrefsTest, AbsentAndOtherTypeReadZeroInMemoryOnDiskAndAfterReopen) {
  struct Case {
    const char* what;
    std::function<void(PrefsStore&)> write;
    int wantInt;
    float wantFloat;
  };
  const std::vector<Case> cases = {
      {"never written", [](PrefsStore&) {}, 0, 0.f},
      {"int", [](PrefsStore& s) { s.setInt("k", 7); }, 7, 0.f},
      {"float", [](PrefsStore& s) { s.setFloat("k", 2.5f); }, 0, 2.5f},
      {"int then float", [](PrefsStore& s) { s.setInt("k", 7); s.setFloat("k", 0.75f); }, 0, 0.75f},
      {"float then int", [](PrefsStore& s) { s.setFloat("k", 0.75f); s.setInt("k", -3); }, -3, 0.f},
      {"int zero is stored", [](PrefsStore& s) { s.setInt("k", 0); }, 0, 0.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PrefsStore mem;
    c.write(mem);
    EXPECT_EQ(mem.getInt("k"), c.wantInt);
    EXPECT_EQ(mem.getFloat("k"), c.wantFloat);
    EXPECT_EQ(mem.getInt("other"), 0);
    EXPECT_EQ(mem.getFloat("other"), 0.f);

    fs::remove(path);
    {
      // Nothing calls flush here, so closing the store at the end of the block has to write the
      // values.
      PrefsStore disk(path);
      ASSERT_TRUE(disk.persistent());
      c.write(disk);
    }
    PrefsStore again(path);
    EXPECT_EQ(again.getInt("k"), c.wantInt);
    EXPECT_EQ(again.getFloat("k"), c.wantFloat);
  }
  EXPECT_TRUE(asideFiles().empty());
}

// Covers the ends of the int range, a float below the smallest normal one, negative zero,
// infinity, NaN and a key with quotes, which would break SQL put together as plain text.
TEST_F(PrefsTest, ValuesSurviveReopenBitForBit) {
  const std::vector<std::pair<std::string, int>> ints = {
      {"max", INT_MAX}, {"min", INT_MIN}, {"CompletedLevels", 15}, {"", 1}, {"key with spaces and 'quotes'", 2}};
  const std::vector<std::pair<std::string, float>> floats = {
      {"Sensitivity", 4.9f}, {"tiny", 1e-38f}, {"negzero", -0.f}, {"big", 3.4e38f}, {"inf", INFINITY}, {"nan", NAN}};
  {
    PrefsStore s(path);
    for (auto& [k, v] : ints) s.setInt(k, v);
    for (auto& [k, v] : floats) s.setFloat(k, v);
    EXPECT_TRUE(s.flush());
  }
  PrefsStore s(path);
  for (auto& [k, v] : ints) EXPECT_EQ(s.getInt(k), v) << k;
  // Compared by bits, because NaN would fail an ordinary comparison and a lost minus sign on zero
  // would pass it.
  for (auto& [k, v] : floats) EXPECT_EQ(bits(s.getFloat(k)), bits(v)) << k;
  EXPECT_EQ(s.size(), ints.size() + floats.size());
}

TEST_F(PrefsTest, EngineModuleFlushesAtFrameEndAndAtExit) {
  PrefsModule::SetPath(path);
  {
    Engine e;
    PlayerPrefs::SetInt("Language", 4);
    e.step(1.0 / 60.0);
    // Ending the frame made one commit, with no flush called by the test.
    EXPECT_EQ(e.module<PrefsModule>()->store().commits(), 1u);
    PlayerPrefs::SetFloat("Volume", 0.5f);  // no frame end: the module's exit writes it
  }
  // The first engine is gone by now, so these values can only come from the file.
  Engine e;
  EXPECT_EQ(PlayerPrefs::GetInt("Language"), 4);
  EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.5f);
  std::vector<std::string> keys;
  PlayerPrefs::ForEach([&](const std::string& k, PlayerPrefs::Type, double) { keys.push_back(k); });
  EXPECT_EQ(keys, (std::vector<std::string>{"Language", "Volume"}));

  PrefsModule::SetPath({});
  Engine memoryOnly;
  EXPECT_FALSE(memoryOnly.module<PrefsModule>()->store().persistent());
  // With an empty path the new engine's store has no file. PlayerPrefs reads from this newest
  // engine although the earlier one is still alive, hence 0 and not 4.
  EXPECT_EQ(PlayerPrefs::GetInt("Language"), 0);
}

TEST_F(PrefsTest, UnchangedWritesTouchNothingAndChangesCostOneTransactionPerFrame) {
  PrefsModule::SetPath(path);
  Engine e;
  PrefsStore& store = e.module<PrefsModule>()->store();
  PlayerPrefs::SetFloat("MusicVolume", 0.8f);
  e.step(1.0 / 60.0);
  ASSERT_EQ(store.commits(), 1u);

  // In SQLite's write-ahead mode a commit is appended to this file and may leave the main one
  // untouched, so both have to be watched to prove that nothing was written.
  const std::string wal = path + "-wal";
  ASSERT_TRUE(fs::exists(wal));
  auto walSize = fs::file_size(wal);
  auto walTime = fs::last_write_time(wal);
  auto dbTime = fs::last_write_time(path);
  for (int frame = 0; frame < 30; ++frame) {
    PlayerPrefs::SetFloat("MusicVolume", 0.8f);  // the menu rewrites it every frame
    e.step(1.0 / 60.0);
  }
  EXPECT_EQ(store.commits(), 1u);
  EXPECT_EQ(fs::file_size(wal), walSize);
  EXPECT_EQ(fs::last_write_time(wal), walTime);
  EXPECT_EQ(fs::last_write_time(path), dbTime);

  // Many changed keys in a frame still make one transaction; a value set and set back is a write.
  for (int frame = 1; frame <= 5; ++frame) {
    // Ten keys get a new value in each frame, yet the count rises by one: 2 after the first frame
    // and 6 after the fifth.
    for (int k = 0; k < 10; ++k) PlayerPrefs::SetInt("k" + std::to_string(k), frame);
    e.step(1.0 / 60.0);
    EXPECT_EQ(store.commits(), 1u + frame);
  }
}

// The writer runs in a child process, because SIGKILL ends a process without destructors or exit
// handlers. What the parent then finds was saved by the frame's end alone.
TEST_F(PrefsTest, WriteSurvivesSigkillOnceItsFrameHasEnded) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    PrefsModule::SetPath(path);
    Engine e;
    PlayerPrefs::SetInt("CompletedLevels", 9);
    PlayerPrefs::SetFloat("Sensitivity", 12.5f);
    e.step(1.0 / 60.0);
    PlayerPrefs::SetInt("NotFlushed", 1);  // its frame never ends
    raise(SIGKILL);
    // Reached only if raise fails; the parent would then see a normal exit, and its check for the
    // signal would fail.
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  PrefsStore s(path);
  EXPECT_TRUE(s.persistent());
  // A file left behind by a killed writer must open as usual and not be taken for a damaged one.
  EXPECT_TRUE(s.movedAside().empty());
  EXPECT_EQ(s.getInt("CompletedLevels"), 9);
  EXPECT_EQ(s.getFloat("Sensitivity"), 12.5f);
  EXPECT_EQ(s.getInt("NotFlushed"), 0);
}

// In each round a child writes frames as fast as it can and reports each finished one through a
// pipe, until the parent kills it. The parent then opens the file and compares it with the last
// number reported.
TEST_F(PrefsTest, WriterKilledAtRandomMomentsLeavesOldOrNewValueNeverCorrupt) {
  constexpr int kKeys = 24;
  // The fixed seed repeats the same series of delays, though where a kill lands still depends on
  // how the processes are scheduled.
  std::mt19937 rng(20261229);
  int lastSeen = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("kill " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      PrefsModule::SetPath(path);
      Engine e;
      // Every frame writes one counter into many keys: a torn transaction would show as keys
      // that disagree.
      for (int n = PlayerPrefs::GetInt("Counter") + 1; n < INT_MAX / 2; ++n) {
        // Counting goes on from the stored value plus one, so the counter keeps rising from round
        // to round on the same file.
        PlayerPrefs::SetInt("Counter", n);
        PlayerPrefs::SetFloat("Half", n * 0.5f);
        for (int k = 0; k < kKeys; ++k) PlayerPrefs::SetInt("Key" + std::to_string(k), n);
        e.step(1.0 / 60.0);
        // Sent only after the step has returned, so a number in the pipe stands for a frame that
        // has ended.
        if (write(fds[1], &n, sizeof n) != sizeof n) break;
      }
      _exit(0);
    }
    // The parent must close its own copy of the writing end, or the loop that empties the pipe
    // would wait forever after the child's death instead of seeing the end of the data.
    close(fds[1]);
    int n = 0;
    int done = 0;
    // Blocks until the first frame has ended, so that every round adds at least one frame and the
    // check against lastSeen can ask for a strictly higher counter.
    ASSERT_EQ(read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));  // the writer is under way
    done = n;
    usleep(std::uniform_int_distribution<int>(0, 4000)(rng));
    kill(pid, SIGKILL);
    int status = 0;
    // Once the child is reaped no more numbers can arrive, so the loop below finds the last one it
    // managed to send.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    while (read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n)) done = n;
    close(fds[0]);

    PrefsStore s(path);
    ASSERT_TRUE(s.persistent());
    ASSERT_TRUE(s.movedAside().empty());
    // If the last report was 41, the file may hold 41, or 42 when the kill came between the commit
    // and the report.
    int counter = s.getInt("Counter");
    EXPECT_GE(counter, done);      // every frame that ended is kept
    EXPECT_LE(counter, done + 1);  // at most the frame being written when the kill came
    EXPECT_GT(counter, lastSeen);
    EXPECT_EQ(s.getFloat("Half"), counter * 0.5f);
    // All keys were written in the same frame as the counter, so one that differs would mean half
    // a transaction was kept.
    for (int k = 0; k < kKeys; ++k) ASSERT_EQ(s.getInt("Key" + std::to_string(k)), counter) << k;
    lastSeen = counter;
  }
  EXPECT_TRUE(asideFiles().empty());
}

TEST_F(PrefsTest, UnusableFileIsMovedAsideKeptAndDefaultsUsed) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  };
  // Besides files that are no database at all, this covers sound SQLite files whose tables are not
  // the store's. The truncated header is 16 bytes of signature, with its closing zero, and 84
  // bytes of filler: 100 in all, the length of SQLite's header and nothing after it.
  const std::vector<Case> cases = {
      {"garbage bytes", [](const std::string& p) { writeAll(p, std::string(5000, '\x5a') + "not a database"); }},
      {"text file", [](const std::string& p) { writeAll(p, "Language=3\nVolume=1\n"); }},
      {"truncated header",
       [](const std::string& p) { writeAll(p, std::string("SQLite format 3\0", 16) + std::string(84, '\xff')); }},
      {"foreign schema", [](const std::string& p) { rawExec(p, "CREATE TABLE scores (name TEXT, points INT)"); }},
      {"foreign columns",
       [](const std::string& p) { rawExec(p, "CREATE TABLE prefs (k TEXT PRIMARY KEY, v REAL)"); }},
      {"damaged pages",
       [](const std::string& p) {
         // Builds a table with the store's own columns and 400 rows, enough to spread over several
         // pages, so that the file looks right until its pages are read.
         rawExec(p,
                 "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                 "INSERT INTO prefs SELECT 'key' || i, 0, i FROM n;");
         std::string bytes = readAll(p);
         ASSERT_GT(bytes.size(), 3u * 4096u);
         // Overwrites every seventh byte from just inside the second 4096-byte block to the end of
         // the third. The first block, with the file header, stays as it was.
         for (std::size_t i = 4096 + 8; i < 3 * 4096; i += 7) bytes[i] = '\x77';
         writeAll(p, bytes);
       }},
      {"a folder in its place", [](const std::string& p) { fs::create_directory(p); fs::create_directory(p + "/x"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole folder is emptied, since a file moved aside in an earlier case would upset the
    // count of exactly one below.
    fs::remove_all(dir);
    fs::create_directory(dir);
    log.clear();
    c.make(path);
    bool wasFile = fs::is_regular_file(path);
    // Kept for comparing with the moved file byte by byte; a folder has no contents to read this
    // way.
    std::string before = wasFile ? readAll(path) : "";
    {
      PrefsStore s(path);
      // The store goes on with a new file at the same path, so it still saves.
      EXPECT_TRUE(s.persistent());
      ASSERT_FALSE(s.movedAside().empty());
      EXPECT_TRUE(logged("moved it to " + s.movedAside()));
      // The damaged table had a row key1 with the value 1. Reading 0 shows that nothing is
      // salvaged from the old file.
      EXPECT_EQ(s.getInt("key1"), 0);
      EXPECT_EQ(s.size(), 0u);
      s.setInt("Language", 2);
    }
    auto aside = asideFiles();
    ASSERT_EQ(aside.size(), 1u);
    if (wasFile) {
      EXPECT_TRUE(readAll(aside[0]) == before) << "the file moved aside was changed";
    } else {
      // The folder is moved as a whole, with what was in it.
      EXPECT_TRUE(fs::is_directory(aside[0] + "/x"));
    }
    PrefsStore again(path);
    // The second opening finds the replacement file in order, so nothing is moved again.
    EXPECT_TRUE(again.movedAside().empty());
    EXPECT_EQ(again.getInt("Language"), 2);
  }
}

TEST_F(PrefsTest, OddStoredValuesReadZeroAndStayInTheFile) {
  {
    PrefsStore s(path);
    s.setInt("Good", 5);
  }
  // The second column is the type, 0 for int and 1 for float. The rows hold an unknown type, text
  // where a number belongs, a fraction as an int, 9000000000, which is beyond 32 bits, and 1e300,
  // which is beyond the float range of about 3.4e38.
  rawExec(path,
          "INSERT INTO prefs VALUES ('BadType', 7, 1), ('IntAsText', 0, 'three'), ('Huge', 0, 9000000000),"
          " ('IntAsReal', 0, 1.5), ('FloatTooBig', 1, 1e300), ('FloatAsText', 1, 'x');");
  {
    PrefsStore s(path);
    // Odd rows do not make the file unusable: it stays in place, the good key still reads, and
    // each odd key is named in the log.
    EXPECT_TRUE(s.movedAside().empty());
    EXPECT_EQ(s.getInt("Good"), 5);
    for (const char* k : {"BadType", "IntAsText", "Huge", "IntAsReal", "FloatTooBig", "FloatAsText"}) {
      EXPECT_EQ(s.getInt(k), 0) << k;
      EXPECT_EQ(s.getFloat(k), 0.f) << k;
      EXPECT_TRUE(logged(std::string("\"") + k + "\"")) << k;
    }
    s.setInt("Huge", 3);  // written again by the game: replaced
  }
  PrefsStore s(path);
  EXPECT_EQ(s.getInt("Huge"), 3);
  EXPECT_EQ(s.getInt("Good"), 5);
}

TEST_F(PrefsTest, LockedFileLosesNothingAndSavesOnceFree) {
  PrefsStore s(path);
  s.setInt("Language", 1);
  ASSERT_TRUE(s.flush());

  // Another copy of the game in the middle of its own write.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first change, so the
  // store's next commit is refused.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  s.setInt("Language", 2);
  EXPECT_FALSE(s.flush());
  EXPECT_TRUE(logged("cannot save"));
  // The failed save keeps the change pending, and reads already give the new value.
  EXPECT_TRUE(s.hasChanges());
  EXPECT_EQ(s.getInt("Language"), 2);
  EXPECT_FALSE(s.flush());  // spaced out: not even tried
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // Unlike flush, this does not wait out the pause after a failed try, so it saves as soon as the
  // lock is gone.
  EXPECT_TRUE(s.flushNow());
  EXPECT_FALSE(s.hasChanges());
  EXPECT_TRUE(s.movedAside().empty());
  PrefsStore again(path);
  EXPECT_EQ(again.getInt("Language"), 2);
}

// The store does not create missing parent folders. It goes on without a file: values can be set
// and read, but flush reports false.
TEST_F(PrefsTest, MissingFolderKeepsTheStoreInMemory) {
  PrefsStore s(dir + "/no/such/folder/prefs.sqlite");
  EXPECT_FALSE(s.persistent());
  EXPECT_TRUE(logged("kept in memory"));
  s.setInt("Language", 1);
  EXPECT_EQ(s.getInt("Language"), 1);
  EXPECT_FALSE(s.flush());
}

TEST_F(PrefsTest, DefaultUserPathIsInTheUsersDataFolder) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied into a string, because the pointer from getenv may no longer be valid once setenv
  // changes the variable.
  std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", dir.c_str(), 1);
  std::string p = PrefsModule::DefaultUserPath();
  if (old) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(p, dir + "/HushHouse/HushHouse/prefs.sqlite");
  // Asking for the path also creates the folders, which were not there before the call.
  EXPECT_TRUE(fs::is_directory(dir + "/HushHouse/HushHouse"));
}

// The first call fills an empty store and returns true. On the next start it must return false and
// leave alone what the player has changed since.
TEST_F(PrefsTest, FirstRunDefaultsAreWrittenOnce) {
  PrefsModule::SetPath(path);
  {
    Engine e;
    EXPECT_TRUE(WriteFirstRunDefaults());
    e.step(1.0 / 60.0);
    std::vector<std::tuple<std::string, PlayerPrefs::Type, double>> all;
    PlayerPrefs::ForEach([&](const std::string& k, PlayerPrefs::Type t, double v) { all.emplace_back(k, t, v); });
    using T = PlayerPrefs::Type;
    // Language is listed with 0, so it is really stored and not just read as an absent key.
    // Sensitivity is compared with 4.9f widened to double, which differs slightly from the double
    // 4.9.
    EXPECT_EQ(all, (std::vector<std::tuple<std::string, T, double>>{{"1stTimeInGame", T::Int, 1},
                                                                    {"Language", T::Int, 0},
                                                                    {"MusicVolume", T::Float, 1.0},
                                                                    {"Sensitivity", T::Float, double(4.9f)},
                                                                    {"Volume", T::Float, 1.0}}));
    PlayerPrefs::SetInt("Language", 6);
    PlayerPrefs::SetFloat("Sensitivity", 22.f);
    e.step(1.0 / 60.0);
  }
  Engine e;
  EXPECT_FALSE(WriteFirstRunDefaults());
  e.step(1.0 / 60.0);
  // The count belongs to this engine's store, so zero means that the second start wrote nothing at
  // all.
  EXPECT_EQ(e.module<PrefsModule>()->store().commits(), 0u);
  EXPECT_EQ(PlayerPrefs::GetInt("Language"), 6);
  EXPECT_EQ(PlayerPrefs::GetFloat("Sensitivity"), 22.f);
  // Not among the five defaults, so it reads as an absent key.
  EXPECT_EQ(PlayerPrefs::GetInt("ContrType"), 0);
}
