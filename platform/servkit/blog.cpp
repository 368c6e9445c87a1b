#include "platform/servkit/blog.h"

#include <fstream>
#include <map>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include "platform/hostpath/hostpath.h"
#include "service/berr.h"

namespace {

// Holds one thread's unfinished line until a line end or a flush.
class LineBuf : public std::streambuf {
 public:
  explicit LineBuf(BLog::Impl* log) : m_log(log) {}
  // Adds the pending text to the log: all of it, or the whole lines only.
  void Commit(bool all);

 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    m_pending += traits_type::to_char_type(c);
    if (c == '\n') Commit(true);
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    m_pending.append(s, static_cast<size_t>(n));
    Commit(false);
    return n;
  }
  int sync() override {
    Commit(true);
    return 0;
  }

 private:
  BLog::Impl* m_log;
  std::string m_pending;
};

class LineStream : public std::ostream {
 public:
  explicit LineStream(BLog::Impl* log) : std::ostream(nullptr), m_buf(log) { rdbuf(&m_buf); }
  LineBuf& buf() { return m_buf; }

 private:
  LineBuf m_buf;
};

}  // namespace

struct BLog::Impl {
  mutable std::mutex mutex;
  std::string text;
  size_t delivered = 0;
  std::string snapshot;
  std::ofstream file;
  std::map<std::thread::id, std::unique_ptr<LineStream>> streams;

  void Append(const std::string& part) {
    std::lock_guard lock(mutex);
    text += part;
    if (file.is_open()) file << part << std::flush;
  }
  // A thread that ends hands in its unfinished line and gives its stream up.
  void Release(std::thread::id id) {
    std::unique_ptr<LineStream> stream;
    {
      std::lock_guard lock(mutex);
      auto it = streams.find(id);
      if (it == streams.end()) return;
      stream = std::move(it->second);
      streams.erase(it);
    }
    stream->buf().Commit(true);
  }
};

void LineBuf::Commit(bool all) {
  // Without a line end rfind gives npos, and npos + 1 is 0.
  const size_t end = all ? m_pending.size() : m_pending.rfind('\n') + 1;
  if (end == 0) return;
  m_log->Append(m_pending.substr(0, end));
  m_pending.erase(0, end);
}

namespace {

// The logs the current thread has a stream into, released when it ends.
struct ThreadStreams {
  std::vector<std::weak_ptr<BLog::Impl>> logs;
  ~ThreadStreams() {
    for (auto& weak : logs) {
      if (auto log = weak.lock()) log->Release(std::this_thread::get_id());
    }
  }
};
thread_local ThreadStreams t_streams;

}  // namespace

BLog::BLog() : m_impl(std::make_shared<Impl>()) {}

BLog::~BLog() = default;

std::ostream& BLog::GetOStream() {
  const std::thread::id id = std::this_thread::get_id();
  std::lock_guard lock(m_impl->mutex);
  auto& stream = m_impl->streams[id];
  if (!stream) {
    stream = std::make_unique<LineStream>(m_impl.get());
    std::erase_if(t_streams.logs, [](const auto& weak) { return weak.expired(); });
    t_streams.logs.push_back(m_impl);
  }
  return *stream;
}

void BLog::PutOStream(std::ostream& os) {
  // Copied out first: os may be a stream into this very log.
  std::string part;
  {
    std::lock_guard lock(m_impl->mutex);
    part = m_impl->text.substr(m_impl->delivered);
    m_impl->delivered = m_impl->text.size();
  }
  os << part;
}

bool BLog::HasNewData() const {
  std::lock_guard lock(m_impl->mutex);
  return m_impl->delivered < m_impl->text.size();
}

void BLog::PutOStreamAll(std::ostream& os) const {
  std::string all;
  {
    std::lock_guard lock(m_impl->mutex);
    all = m_impl->text;
  }
  os << all;
}

void BLog::PutOStreamWhole(std::ostream& os) {
  std::string all;
  {
    std::lock_guard lock(m_impl->mutex);
    all = m_impl->text;
    m_impl->delivered = all.size();
  }
  os << all;
}

const char* BLog::GetString() {
  std::lock_guard lock(m_impl->mutex);
  m_impl->snapshot = m_impl->text;
  return m_impl->snapshot.c_str();
}

void BLog::Clear() {
  std::lock_guard lock(m_impl->mutex);
  m_impl->text.clear();
  m_impl->delivered = 0;
}

void BLog::NewLog(const BString& path) {
  std::ofstream file(HostPath(path), std::ios::out | std::ios::trunc | std::ios::binary);
  if (!file) throw BErr(BErr::es_FATAL, BString("Cannot open log file ") + path, 0);
  std::lock_guard lock(m_impl->mutex);
  m_impl->file = std::move(file);
  m_impl->text.clear();
  m_impl->delivered = 0;
}
