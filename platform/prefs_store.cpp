#include "platform/prefs_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>

#include "platform/log.h"

namespace hh {

namespace fs = std::filesystem;

namespace {

constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;

bool sameBits(float a, float b) {
  std::uint32_t x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

// Errors that say the file is fine but busy right now: never a reason to move it aside.
bool isTransient(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

bool isDamage(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool exists(const std::string& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

struct Stmt {
  sqlite3_stmt* s = nullptr;
  ~Stmt() { sqlite3_finalize(s); }
};

}  // namespace

PrefsStore::PrefsStore(std::string path) : path_(std::move(path)) {
  if (path_.empty()) return;
  std::string why = openFile();
  if (why.empty()) return;
  if (lastOpenTransient_) {  // busy, not broken: leave the file alone
    Debug::LogWarning(fmt::format("Settings file {} is in use ({}); settings are kept in memory for this run", path_,
                                  why));
    return;
  }
  if (!exists(path_)) {
    Debug::LogWarning(fmt::format("Settings file {} cannot be created ({}); settings are kept in memory for this run",
                                  path_, why));
    return;
  }
  if (!moveAside(why)) return;
  why = openFile();
  if (!why.empty()) {
    Debug::LogWarning(fmt::format("Settings file {} cannot be created ({}); settings are kept in memory for this run",
                                  path_, why));
  }
}

PrefsStore::~PrefsStore() {
  flushNow();
  closeFile();
}

// ---------------------------------------------------------------------------------------------
// Values

int PrefsStore::getInt(std::string_view key) const {
  auto it = entries_.find(key);
  return it != entries_.end() && it->second.type == Type::Int ? it->second.i : 0;
}

float PrefsStore::getFloat(std::string_view key) const {
  auto it = entries_.find(key);
  return it != entries_.end() && it->second.type == Type::Float ? it->second.f : 0.f;
}

PrefsStore::Entry& PrefsStore::slot(std::string_view key) {
  auto it = entries_.find(key);
  if (it == entries_.end()) it = entries_.emplace(std::string(key), Entry{}).first;
  return it->second;
}

void PrefsStore::markChanged(Entry& e) {
  if (!e.changed) {
    e.changed = true;
    ++changed_;
  }
}

void PrefsStore::setInt(std::string_view key, int value) {
  auto it = entries_.find(key);
  if (it != entries_.end() && it->second.type == Type::Int && it->second.i == value) return;
  Entry& e = slot(key);
  e.type = Type::Int;
  e.i = value;
  e.f = 0.f;
  markChanged(e);
}

void PrefsStore::setFloat(std::string_view key, float value) {
  // Bit comparison: a NaN written again is unchanged, and -0 differs from 0 as it would on disk.
  auto it = entries_.find(key);
  if (it != entries_.end() && it->second.type == Type::Float && sameBits(it->second.f, value)) return;
  Entry& e = slot(key);
  e.type = Type::Float;
  e.f = value;
  e.i = 0;
  markChanged(e);
}

void PrefsStore::forEach(const std::function<void(const std::string&, Type, double)>& fn) const {
  for (const auto& [key, e] : entries_) fn(key, e.type, e.type == Type::Int ? double(e.i) : double(e.f));
}

// ---------------------------------------------------------------------------------------------
// File

void PrefsStore::closeFile() {
  sqlite3_finalize(upsert_);
  upsert_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Returns "" on success; otherwise why (lastOpenTransient_ tells whether the file is merely busy).
std::string PrefsStore::openFile() {
  lastOpenTransient_ = false;
  closeFile();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code, std::string why) {
    if (db) sqlite3_close_v2(db);
    db_ = nullptr;
    lastOpenTransient_ = isTransient(code);
    return why;
  };
  if (rc != SQLITE_OK) return fail(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(db, 1);
  // Two instances of the game may share the file; a short wait covers the other one's commit.
  sqlite3_busy_timeout(db, 20);
  // A write-protected file opens read-only without an error; it could never keep a change.
  if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");

  auto single = [&](const char* sql, std::string& out) -> int {
    Stmt st;
    int r = sqlite3_prepare_v2(db, sql, -1, &st.s, nullptr);
    if (r != SQLITE_OK) return r;
    r = sqlite3_step(st.s);
    if (r == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(st.s, 0);
      out = t ? reinterpret_cast<const char*>(t) : "";
      return SQLITE_OK;
    }
    return r == SQLITE_DONE ? SQLITE_OK : r;
  };

  // Checks first, while nothing has been written: a file moved aside stays exactly as it was found.
  std::string check;
  rc = single("PRAGMA quick_check", check);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
  if (check != "ok") return fail(SQLITE_CORRUPT, "damaged: " + check.substr(0, check.find('\n')));

  // The schema: nothing yet (a new file), or exactly our one table.
  std::set<std::string> objects;
  {
    Stmt st;
    rc = sqlite3_prepare_v2(db, "SELECT type || ' ' || name FROM sqlite_schema WHERE name NOT LIKE 'sqlite!_%' ESCAPE '!'",
                            -1, &st.s, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW)
      objects.insert(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0)));
    if (rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(db));
  }
  const bool fresh = objects.empty();
  if (!fresh) {
    if (objects != std::set<std::string>{"table prefs"}) return fail(SQLITE_ERROR, "not a settings file (unexpected tables)");
    std::vector<std::string> cols;
    Stmt st;
    rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid", -1, &st.s, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) cols.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0)));
    if (rc != SQLITE_DONE) return fail(rc, sqlite3_errmsg(db));
    if (cols != std::vector<std::string>{"key", "type", "value"}) return fail(SQLITE_ERROR, "not a settings file (unexpected columns)");
  }

  // Both pragmas explicitly: WAL keeps the file whole when the process dies mid-commit, NORMAL
  // syncs at checkpoints instead of at every commit.
  std::string mode;
  rc = single("PRAGMA journal_mode=WAL", mode);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
  if (mode != "wal") return fail(SQLITE_ERROR, "cannot switch the file to write-ahead logging (" + mode + ")");
  rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
  if (fresh) {
    rc = sqlite3_exec(db, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)", nullptr,
                      nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
  }

  rc = sqlite3_prepare_v3(db,
                          "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                          -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc != SQLITE_OK) return fail(rc, sqlite3_errmsg(db));
  db_ = db;
  std::string why = loadRows();
  if (!why.empty()) {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    db_ = nullptr;
    return fail(SQLITE_CORRUPT, why);
  }
  return {};
}

// Reads every row into the cache. Values already in memory (written before a reopen) win.
std::string PrefsStore::loadRows() {
  Stmt st;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &st.s, nullptr);
  if (rc != SQLITE_OK) return sqlite3_errmsg(db_);
  while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
    const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st.s, 0));
    std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(st.s, 0)));
    if (entries_.count(key)) continue;
    int type = sqlite3_column_int(st.s, 1);
    int vt = sqlite3_column_type(st.s, 2);
    Entry e;
    bool ok = false;
    if (type == kTypeInt && vt == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(st.s, 2);
      if (v >= INT32_MIN && v <= INT32_MAX) {
        e.type = Type::Int;
        e.i = static_cast<std::int32_t>(v);
        ok = true;
      }
    } else if (type == kTypeFloat && (vt == SQLITE_FLOAT || vt == SQLITE_INTEGER || vt == SQLITE_NULL)) {
      // SQLite stores a NaN as NULL.
      double d = vt == SQLITE_NULL ? std::nan("") : sqlite3_column_double(st.s, 2);
      if (!std::isfinite(d) || std::fabs(d) <= FLT_MAX) {
        e.type = Type::Float;
        e.f = static_cast<float>(d);
        ok = true;
      }
    }
    if (ok) {
      entries_.emplace(std::move(key), e);
    } else {
      // Left in the file untouched; the key reads 0 until the game writes it again.
      Debug::LogWarning(fmt::format("Settings file {}: ignoring the odd stored value of key \"{}\"", path_, key));
    }
  }
  return rc == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(db_));
}

bool PrefsStore::moveAside(const std::string& why) {
  closeFile();
  std::string base = path_ + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
  std::string aside = base;
  for (int n = 2; exists(aside); ++n) aside = base + "-" + std::to_string(n);
  if (std::rename(path_.c_str(), aside.c_str()) != 0) {
    Debug::LogError(fmt::format("Settings file {} is unusable ({}) and cannot be moved aside ({}); settings are kept in "
                                "memory for this run",
                                path_, why, std::strerror(errno)));
    return false;
  }
  // The log beside it belongs to the old file: keep them together.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::string side = path_ + suffix;
    if (exists(side)) std::rename(side.c_str(), (aside + suffix).c_str());
  }
  movedAside_ = aside;
  Debug::LogWarning(fmt::format("Settings file {} is unusable ({}); moved it to {} and started with defaults", path_,
                                why, aside));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Flush

bool PrefsStore::flush() {
  if (changed_ == 0 || !db_) return false;
  // After a failed save (file locked by another copy of the game, disk full) the next attempts
  // are spaced out, so a frame never waits on the lock again and again.
  if (skipFlushes_ > 0) {
    --skipFlushes_;
    return false;
  }
  return flushNow();
}

bool PrefsStore::flushNow() {
  if (changed_ == 0 || !db_) return false;
  if (writeChanges()) {
    backoff_ = 0;
    return true;
  }
  backoff_ = backoff_ == 0 ? 30 : std::min(backoff_ * 2, 600);
  skipFlushes_ = backoff_;
  if (isDamage(lastRc_)) {
    // Damaged under our feet: keep what we have in memory, start a new file and write all of it.
    if (!moveAside(lastError_)) return false;
    std::string why = openFile();
    if (!why.empty()) {
      Debug::LogError(fmt::format("Settings file {} cannot be created ({}); settings are kept in memory for this run",
                                  path_, why));
      return false;
    }
    for (auto& [k, e] : entries_) markChanged(e);
    if (writeChanges()) return true;
  }
  if (!failureLogged_) {
    failureLogged_ = true;
    Debug::LogError(fmt::format("Settings file {}: cannot save ({}); will try again", path_, lastError_));
  }
  return false;
}

bool PrefsStore::writeChanges() {
  auto failed = [this] {
    lastRc_ = sqlite3_extended_errcode(db_);
    lastError_ = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
  for (auto& [key, e] : entries_) {
    if (!e.changed) continue;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (e.type == Type::Int) {
      sqlite3_bind_int(upsert_, 2, kTypeInt);
      sqlite3_bind_int(upsert_, 3, e.i);
    } else {
      sqlite3_bind_int(upsert_, 2, kTypeFloat);
      sqlite3_bind_double(upsert_, 3, static_cast<double>(e.f));
    }
    int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) {
      failed();
      sqlite3_reset(upsert_);
      return false;
    }
    sqlite3_reset(upsert_);
  }
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
  for (auto& [key, e] : entries_) e.changed = false;
  changed_ = 0;
  ++commits_;
  failureLogged_ = false;
  return true;
}

}  // namespace hh
