// The preferences store behind PlayerPrefs: an in-memory table of int and float values by key,
// backed by one SQLite file.
//
// Every value lives in memory; reads never touch the disk. A write that changes a value marks its
// key; flush() writes the marked keys in one transaction. A write that leaves the value as it was
// marks nothing, so flushing every frame costs nothing while nothing changes.
//
// The file runs in WAL mode with synchronous=NORMAL: a committed flush survives the process being
// killed at any moment (the last flushes may be lost on power loss, never the file itself). A file
// that cannot be used (not a database, damaged, a foreign schema, unopenable) is renamed to
// "<file>.corrupt-<unix time>" and kept, and the store starts empty on a fresh file. If no file can
// be used at all, the store keeps working in memory for the rest of the run. No operation throws
// or reports an error to the caller; problems go to the debug log.
//
// One thread at a time (the game uses it from the main thread only).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace hh {

class PrefsStore {
 public:
  enum class Type { Int, Float };

  // Opens (or creates) the file at `path`; an empty path keeps everything in memory.
  explicit PrefsStore(std::string path = {});
  // Flushes what is left, then closes the file.
  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  // A key never written, or written with the other type, reads 0.
  int getInt(std::string_view key) const;
  float getFloat(std::string_view key) const;
  // Writing a key with the other type replaces its type.
  void setInt(std::string_view key, int value);
  void setFloat(std::string_view key, float value);

  // Every key in key order; `value` is the int or the float widened to double.
  void forEach(const std::function<void(const std::string& key, Type type, double value)>& fn) const;
  std::size_t size() const { return entries_.size(); }

  // Writes every changed key in one transaction. Returns true when a transaction was committed;
  // false when nothing had changed, the store is memory-only, or the write failed (the changes
  // stay marked; after a failure the next 30 flushes, then 60, ... up to 600, are skipped so a
  // locked or full disk does not cost every frame).
  bool flush();
  // The same without the spacing after failures (the store's destructor uses it).
  bool flushNow();
  bool hasChanges() const { return changed_ > 0; }

  const std::string& path() const { return path_; }
  // True while a file backs the store (false for memory-only stores and after giving up on disk).
  bool persistent() const { return db_ != nullptr; }
  // Transactions committed since the store opened (tests and benchmarks watch it).
  std::uint64_t commits() const { return commits_; }
  // The file that was moved aside at open, if any ("" otherwise).
  const std::string& movedAside() const { return movedAside_; }

 private:
  struct Entry {
    Type type = Type::Int;
    std::int32_t i = 0;
    float f = 0.f;
    bool changed = false;
  };
  using Map = std::map<std::string, Entry, std::less<>>;

  Entry& slot(std::string_view key);
  void markChanged(Entry& e);
  // Opening: returns an empty string on success, otherwise why the file cannot be used.
  std::string openFile();
  std::string loadRows();
  void closeFile();
  bool moveAside(const std::string& why);
  bool writeChanges();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  Map entries_;
  std::size_t changed_ = 0;
  std::uint64_t commits_ = 0;
  std::string movedAside_;
  bool failureLogged_ = false;
  bool lastOpenTransient_ = false;
  int backoff_ = 0;
  int skipFlushes_ = 0;
  int lastRc_ = 0;          // of the last failed write
  std::string lastError_;
};

}  // namespace hh
